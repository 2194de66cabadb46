# Writes one C++ source that defines a byte array and its size from a file.
# Called at build time: cmake -DINPUT=<file> -DOUTPUT=<.cpp> -DSYMBOL=<name> -P embed.cmake
file(READ "${INPUT}" hex HEX)
file(SIZE "${INPUT}" size)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Line breaks every 32 bytes keep the generated file readable in an editor.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.part"
  "// Generated from ${INPUT} at build time.\n"
  "#include \"resources/resources.h\"\n\n"
  "namespace trovane::resources {\n\n"
  "alignas(8) const unsigned char ${SYMBOL}[] = {\n${bytes}\n};\n"
  "const int ${SYMBOL}Size = ${size};\n\n"
  "} // namespace trovane::resources\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
