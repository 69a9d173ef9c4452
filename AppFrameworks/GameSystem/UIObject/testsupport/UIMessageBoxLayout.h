// The message-box template of the tests: a layout file's text whose first form has every control a message box
// binds (title, text, count-down, OK and Cancel) and whose second is an empty edit-box form.
#pragma once

inline constexpr const char* UI_TEST_MESSAGE_BOX_LAYOUT =
    "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
    "<class name=\"UIForm\"><BaseInfo id=\"UID_MESSAGEBOX\" ltwh=\"0, 0, 200, 100\" />"
    "<class name=\"UIStaticText\"><BaseInfo id=\"UID_MB_TITLEBAR\" ltwh=\"10, 0, 180, 16\" />"
    "<TextInfo data=\"title\" /></class>"
    "<class name=\"UITextBox\"><BaseInfo id=\"UID_MB_TEXT\" ltwh=\"10, 20, 180, 40\" /><TextInfo /></class>"
    "<class name=\"UIStaticText\"><BaseInfo id=\"UID_MB_COUNTDOWN_TEXT\" ltwh=\"10, 60, 180, 16\" />"
    "<TextInfo data=\" \" /></class>"
    "<class name=\"UIButton\"><BaseInfo id=\"UID_MB_OK\" ltwh=\"20, 76, 60, 20\" />"
    "<class name=\"UIStaticText\"><TextInfo data=\"OK\" /></class></class>"
    "<class name=\"UIButton\"><BaseInfo id=\"UID_MB_CANCEL\" ltwh=\"110, 76, 60, 20\" />"
    "<class name=\"UIStaticText\"><TextInfo data=\"Cancel\" /></class></class></class>\r\n"
    "<class name=\"UIForm\"><BaseInfo id=\"UID_EDITMESSAGEBOX\" ltwh=\"0, 0, 200, 120\" /></class>\r\n";
