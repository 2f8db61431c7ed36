# SPDX-License-Identifier: GPL-2.0-or-later
# Run by cmake --install: writes the desktop entry for the prefix actually
# installed into (--prefix may differ from the configured one) and installs
# it, and the thumbnailer entry of the file managers. Set by the caller:
# QRAX_DESKTOP_TEMPLATE, QRAX_DESKTOP_STAGE, QRAX_BINDIR (the program's),
# QRAX_TOOLS_BINDIR (the thumbnailer's), QRAX_DATADIR (relative to the
# prefix, or absolute).

# One argument of the Exec key: as it is when it holds only plain path
# characters, otherwise in double quotes with ", `, $ and \ escaped; then the
# escaping of the key's value itself (each backslash doubled, % doubled).
function(desktop_exec_argument out text)
  if(text MATCHES "^[A-Za-z0-9_./+-]+$")
    set(${out} "${text}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\\" "\\\\" q "${text}")
  string(REPLACE "\"" "\\\"" q "${q}")
  string(REPLACE "`" "\\`" q "${q}")
  string(REPLACE "$" "\\$" q "${q}")
  string(REPLACE "\\" "\\\\" q "${q}")
  string(REPLACE "%" "%%" q "${q}")
  set(${out} "\"${q}\"" PARENT_SCOPE)
endfunction()

foreach(dir BINDIR TOOLS_BINDIR DATADIR)
  if(IS_ABSOLUTE "${QRAX_${dir}}")
    set(full_${dir} "${QRAX_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${QRAX_${dir}}")
  endif()
endforeach()
desktop_exec_argument(program "${full_BINDIR}/qrax")
# The menu entry opens the shelf of the discs opened before, which holds the
# sample disc installed beside the program.
set(QRAX_EXEC "${program} --shelf")
# The second entry is for the file manager only: it opens the disc folder or
# image it is given.
set(QRAX_OPEN_EXEC "${program} %f")
configure_file("${QRAX_DESKTOP_TEMPLATE}" "${QRAX_DESKTOP_STAGE}/qrax.desktop" @ONLY)
get_filename_component(template_dir "${QRAX_DESKTOP_TEMPLATE}" DIRECTORY)
configure_file("${template_dir}/qrax-open.desktop.in" "${QRAX_DESKTOP_STAGE}/qrax-open.desktop"
  @ONLY)
file(INSTALL "${QRAX_DESKTOP_STAGE}/qrax.desktop" "${QRAX_DESKTOP_STAGE}/qrax-open.desktop"
  DESTINATION "${full_DATADIR}/applications")
desktop_exec_argument(QRAX_THUMBNAILER "${full_TOOLS_BINDIR}/qrax-thumbnail")
configure_file("${template_dir}/qrax.thumbnailer.in" "${QRAX_DESKTOP_STAGE}/qrax.thumbnailer"
  @ONLY)
file(INSTALL "${QRAX_DESKTOP_STAGE}/qrax.thumbnailer" DESTINATION "${full_DATADIR}/thumbnailers")
