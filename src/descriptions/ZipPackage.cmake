# Zips the pages of one category folder into its package, the members named
# by their plain file names: cmake -DPAGES_DIR=<folder> -DPACKAGE=<file> -P ZipPackage.cmake
file(GLOB pages RELATIVE "${PAGES_DIR}" "${PAGES_DIR}/*.htm")
list(SORT pages)
get_filename_component(out_dir "${PACKAGE}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
# Written beside the package first, so that a cut-short run leaves no package.
file(ARCHIVE_CREATE OUTPUT "${PACKAGE}.part" PATHS ${pages} FORMAT zip)
file(RENAME "${PACKAGE}.part" "${PACKAGE}")
