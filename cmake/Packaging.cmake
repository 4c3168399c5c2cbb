# Desktop integration and the Debian package: the menu entry, icons, AppStream metainfo, man
# page, license and examples, and CPack's settings for `cpack -G DEB`.
# The version comes from project(VERSION); the identifiers below are kept here only.

set(MORVIK_APP_ID "io.github.morvik.Morvik")
set(MORVIK_MAINTAINER "The Morvik developers <developers@morvik.invalid>")
set(MORVIK_RELEASE_DATE "2026-12-12")
set(MORVIK_LICENSE_ID "MIT")  # SPDX identifier of LICENSE

include(GNUInstallDirs)
set(morvik_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(morvik_generated_dir ${PROJECT_BINARY_DIR}/packaging)
set(morvik_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/morvik)

# Debian's changelog wants the date in RFC 2822 form, weekday included.
execute_process(COMMAND env LC_ALL=C TZ=UTC date -R -d "${MORVIK_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE MORVIK_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

configure_file(${morvik_packaging_dir}/morvik.metainfo.xml.in
               ${morvik_generated_dir}/${MORVIK_APP_ID}.metainfo.xml @ONLY)
configure_file(${morvik_packaging_dir}/morvik.1.in ${morvik_generated_dir}/morvik.1 @ONLY)
# The Debian copyright file in machine-readable form, built from LICENSE: its copyright line,
# then its text indented by one space with "." for empty lines.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE morvik_license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT morvik_license MATCHES "Copyright \\(c\\) ([^\n]*)")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) <year> <holders>\"")
endif()
set(MORVIK_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" morvik_license "${morvik_license}")
string(STRIP "${morvik_license}" morvik_license)
string(REGEX REPLACE "\n\n" "\n.\n" morvik_license "${morvik_license}")
string(REPLACE "\n" "\n " morvik_license "${morvik_license}")
set(MORVIK_LICENSE_TEXT " ${morvik_license}")
configure_file(${morvik_packaging_dir}/copyright.in ${morvik_generated_dir}/copyright @ONLY)
configure_file(${morvik_packaging_dir}/changelog.in ${morvik_generated_dir}/changelog @ONLY)
# Debian installs man pages and changelogs compressed; -n keeps the archives reproducible.
foreach(text morvik.1 changelog)
  execute_process(COMMAND gzip -9 -n -c ${morvik_generated_dir}/${text}
                  OUTPUT_FILE ${morvik_generated_dir}/${text}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()

install(FILES ${morvik_packaging_dir}/morvik.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${MORVIK_APP_ID}.desktop)
install(FILES ${morvik_generated_dir}/${MORVIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/src/windows/resources/icon/morvik32.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME morvik.png)
foreach(icon_size 64 128 256)
  install(FILES ${morvik_packaging_dir}/icons/morvik${icon_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${icon_size}x${icon_size}/apps
          RENAME morvik.png)
endforeach()
install(FILES ${morvik_generated_dir}/morvik.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${morvik_generated_dir}/copyright DESTINATION ${morvik_doc_dir})
install(FILES ${morvik_generated_dir}/changelog.gz DESTINATION ${morvik_doc_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${morvik_doc_dir}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvik)
set(CPACK_PACKAGE_VENDOR "The Morvik developers")
set(CPACK_PACKAGE_CONTACT "${MORVIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching tool for principal component analysis")
# Debian's extended description: lines of at most 80 characters, "." for an empty line.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Morvik is a desktop teaching tool for principal component analysis (PCA) on"
  "two-dimensional data. Open a plain text file of X Y pairs and walk through six"
  "steps: read the data set, subtract the mean, the covariance matrix, the"
  "eigenvectors and eigenvalues, the principal component and the new"
  "one-dimensional data set."
  "."
  "Every step writes its exact numbers into a report and redraws a square scatter"
  "chart: the principal component appears as a red dashed line, the points move"
  "onto it and finally turn onto the X axis. The report saves as a text file and"
  "the chart as a BMP picture; example data files come with the package.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MORVIK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface is laid out for Liberation Sans, and Qt's dialogs speak the desktop's language
# with Qt's translations; shlibdeps sees neither.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
include(CPack)

# Debian hardens its programs with immediate binding; the linker's other defaults already match.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_link_options(morvik PRIVATE LINKER:-z,now)
endif()
