// The amount dialog's template of the tests: a layout file's text whose form has the title, the number field and
// the "all" button the dialog binds.
#pragma once

inline constexpr const char* UI_TEST_CALCULATOR_LAYOUT =
    "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
    "<class name=\"UIForm\"><BaseInfo id=\"UID_CALCULATOR\" ltwh=\"300, 200, 200, 160\" />"
    "<class name=\"UIStaticText\"><BaseInfo id=\"UID_CALCULATOR_STRINGPRINT\" ltwh=\"10, 0, 180, 16\" />"
    "<TextInfo data=\" \" /></class>"
    "<class name=\"UIEditBox\"><BaseInfo id=\"UID_CALCULATOR_EDITBOX\" ltwh=\"10, 20, 180, 16\" />"
    "<EditBoxInfo /></class>"
    "<class name=\"UIButton\"><BaseInfo id=\"UID_ALL\" ltwh=\"10, 120, 60, 20\" /></class>"
    "</class>\r\n";
