# Turns the manual (INPUT) into a C++ source (OUTPUT) that defines
# manualText and manualSize (ui/manual.h), so that the program carries it.
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "(([^,]+,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Made from the manual when the program is built; do not edit.\n"
  "#include \"ui/manual.h\"\n\n"
  "const char manualText[] = {\n    ${bytes}0};\n"
  "const ULONG manualSize = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
