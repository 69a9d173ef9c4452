# cmake -DINPUT=CommandTable.txt -DOUTPUT=CommandTable.inc -P GenerateCommandTable.cmake
# Turns the command table into COMMAND_TABLE_CLASS(class) and COMMAND_TABLE_ENTRY("name", class) lines. Blank
# lines and lines starting with '#' are skipped; any other line must hold exactly a name and a class.
file(STRINGS "${INPUT}" _lines)
set(_classes "")
set(_entries "")
set(_count 0)
foreach(_line IN LISTS _lines)
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "" OR _line MATCHES "^#")
        continue()
    endif()
    if(NOT _line MATCHES "^([A-Za-z0-9_]+) +([A-Za-z_][A-Za-z0-9_]*)$")
        message(FATAL_ERROR "${INPUT}: malformed line: ${_line}")
    endif()
    string(APPEND _classes "COMMAND_TABLE_CLASS(${CMAKE_MATCH_2})\n")
    string(APPEND _entries "COMMAND_TABLE_ENTRY(\"${CMAKE_MATCH_1}\", ${CMAKE_MATCH_2})\n")
    math(EXPR _count "${_count} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
     "// Generated from CommandTable.txt by GenerateCommandTable.cmake; do not edit.\n"
     "#define COMMAND_TABLE_SIZE ${_count}\n"
     "#ifdef COMMAND_TABLE_CLASS\n${_classes}#endif\n"
     "#ifdef COMMAND_TABLE_ENTRY\n${_entries}#endif\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
