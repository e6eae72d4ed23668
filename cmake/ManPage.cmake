# noctiva_man_page(PAGE SECTION): the man page PAGE (a roff file of the
# calling folder) compressed as Debian installs man pages, gzip -9 without a
# name or time stamp so that the same source gives the same bytes, and
# installed into man/manSECTION.
include(GNUInstallDirs)
function(noctiva_man_page page section)
  get_filename_component(name "${page}" NAME)
  set(source "${CMAKE_CURRENT_SOURCE_DIR}/${page}")
  set(compressed "${CMAKE_CURRENT_BINARY_DIR}/${name}.gz")
  add_custom_command(OUTPUT "${compressed}"
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh "${source}" "${compressed}"
    DEPENDS "${source}"
    COMMENT "Compressing the man page ${name}"
    VERBATIM)
  add_custom_target(man_${name} ALL DEPENDS "${compressed}")
  install(FILES "${compressed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endfunction()
