# Writes OUTPUT: a C++ source defining skinSvg as the bytes of INPUT followed by a NUL.
# Run as: cmake -DINPUT=... -DOUTPUT=... -P embed_text.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes to a line, each as 0xNN.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}
  "// Made from skin.svg by embed_text.cmake at build time; edit skin.svg instead.\n"
  "#include \"skin.h\"\n\n"
  "// ${size} characters and the terminating NUL.\n"
  "const char skinSvg[] = {\n    ${bytes}0x00};\n")
