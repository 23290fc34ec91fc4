# Builds a file into the program as a C++ source that defines the file's
# bytes, NUL-terminated, as `const char NAME[]`, and with SIZE their count
# as `const ULONG SIZE`; the source includes HEADER, which declares them.
#
# Included, it gives embed_file(TARGET INPUT NAME HEADER [SIZE]), which
# adds that source to TARGET and makes it again whenever INPUT changes.
# Run with -P, it writes the source (OUTPUT) from INPUT.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(EMBED_FILE_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

  function(embed_file target)
    cmake_parse_arguments(PARSE_ARGV 1 EMBED "" "INPUT;NAME;HEADER;SIZE" "")
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${EMBED_NAME}.cpp)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/${EMBED_INPUT} -DOUTPUT=${output}
              -DNAME=${EMBED_NAME} -DHEADER=${EMBED_HEADER} -DSIZE=${EMBED_SIZE} -P ${EMBED_FILE_SCRIPT}
      DEPENDS ${EMBED_INPUT} ${EMBED_FILE_SCRIPT}
      COMMENT "Building ${EMBED_INPUT} into the program" VERBATIM)
    target_sources(${target} PRIVATE ${output})
  endfunction()
  return()
endif()

file(READ "${INPUT}" bytes HEX)
get_filename_component(source "${INPUT}" NAME)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
# Sixteen bytes a line; CMake's expressions know no counted repeats.
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
string(CONCAT text
  "// Made from ${source} when the program is built; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "const char ${NAME}[] = {\n    ${bytes}0};\n")
if(SIZE)
  string(APPEND text "const ULONG ${SIZE} = ${size};\n")
endif()
file(WRITE "${OUTPUT}.tmp" "${text}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
