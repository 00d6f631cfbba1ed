# Compares two native drawings byte for byte, all but the date the header records at saving:
# cmake -DWRITTEN=<file> -DWANT=<file> -P same_drawing.cmake
file(READ "${WRITTEN}" written HEX)
file(READ "${WANT}" want HEX)
string(LENGTH "${written}" wl)
string(LENGTH "${want}" nl)
if(wl EQUAL 0 OR NOT wl EQUAL nl)
  message(FATAL_ERROR "${WRITTEN}: ${wl} hex digits against ${nl} in ${WANT}")
endif()
# The date: 32 bytes from offset 57 of the binary header, two hex digits a byte.
string(SUBSTRING "${written}" 0 114 wa)
string(SUBSTRING "${written}" 178 -1 wb)
string(SUBSTRING "${want}" 0 114 na)
string(SUBSTRING "${want}" 178 -1 nb)
if(NOT wa STREQUAL na OR NOT wb STREQUAL nb)
  message(FATAL_ERROR "${WRITTEN} differs from ${WANT}")
endif()
