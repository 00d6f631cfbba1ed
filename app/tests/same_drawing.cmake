# Compares two native drawings byte for byte, all but the date the header records at saving:
# cmake -DWRITTEN=<file> -DWANT=<file> [-DTAIL=<bytes>] -P same_drawing.cmake
# TAIL leaves that many bytes at the end out: the drawing-wide sections behind the entities,
# which record the window a drawing was last shown in.
file(READ "${WRITTEN}" written HEX)
file(READ "${WANT}" want HEX)
string(LENGTH "${written}" wl)
string(LENGTH "${want}" nl)
if(wl EQUAL 0 OR NOT wl EQUAL nl)
  message(FATAL_ERROR "${WRITTEN}: ${wl} hex digits against ${nl} in ${WANT}")
endif()
# The date: 32 bytes from offset 57 of the binary header, two hex digits a byte.
string(SUBSTRING "${written}" 0 114 wa)
if(NOT DEFINED TAIL)
  set(TAIL 0)
endif()
math(EXPR kept "${wl} - 178 - 2 * ${TAIL}")
string(SUBSTRING "${written}" 178 ${kept} wb)
string(SUBSTRING "${want}" 0 114 na)
string(SUBSTRING "${want}" 178 ${kept} nb)
if(NOT wa STREQUAL na OR NOT wb STREQUAL nb)
  message(FATAL_ERROR "${WRITTEN} differs from ${WANT}")
endif()
