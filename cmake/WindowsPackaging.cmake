# The Windows program folder and its packages: morvik.exe with the Qt DLLs, the platform and
# style plugins and the mingw-w64 runtime DLLs beside it, the examples, the license and the
# third-party notices; CPack's settings for an NSIS installer (64-bit, Start menu entry,
# uninstaller) and a ZIP of the same folder.

set(morvik_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(morvik_generated_dir ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS morvik RUNTIME DESTINATION .)

# The DLLs go in without their symbols, which a student's machine has no use for (libstdc++
# shrinks from 23 MB to 2 MB); the program itself is stripped by CPACK_STRIP_FILES. Stripped
# copies are made when configuring, again whenever an original changes.
function(morvik_install_stripped destination)
  file(MAKE_DIRECTORY ${morvik_generated_dir}/stripped/${destination})
  foreach(binary ${ARGN})
    get_filename_component(name ${binary} NAME)
    set(stripped ${morvik_generated_dir}/stripped/${destination}/${name})
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${binary}
                    COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${binary})
    install(FILES ${stripped} DESTINATION ${destination})
  endforeach()
endfunction()

# Qt: the three libraries, the Windows platform plugin and the native style (without it Qt
# draws its old Windows 95 look).
get_target_property(morvik_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(morvik_qt_bin ${morvik_qt_core} DIRECTORY)
get_filename_component(morvik_qt_prefix ${morvik_qt_bin} DIRECTORY)
morvik_install_stripped(. ${morvik_qt_bin}/Qt6Core.dll ${morvik_qt_bin}/Qt6Gui.dll
                        ${morvik_qt_bin}/Qt6Widgets.dll)
morvik_install_stripped(platforms ${morvik_qt_prefix}/plugins/platforms/qwindows.dll)
morvik_install_stripped(styles ${morvik_qt_prefix}/plugins/styles/qwindowsvistastyle.dll)

# Qt's translations of its own texts (file dialogs, message box buttons), which Qt looks for in
# "translations" beside the program. They are data, the same for every system: Debian's
# qt6-translations-l10n of the same Qt version has them.
set(MORVIK_QT_TRANSLATIONS_DIR /usr/share/qt6/translations
    CACHE PATH "Qt's translation files (qtbase_*.qm) to ship")
file(GLOB morvik_qt_translations ${MORVIK_QT_TRANSLATIONS_DIR}/qtbase_*.qm)
if(NOT morvik_qt_translations)
  message(FATAL_ERROR "No qtbase_*.qm in ${MORVIK_QT_TRANSLATIONS_DIR}: "
                      "install qt6-translations-l10n")
endif()
install(FILES ${morvik_qt_translations} DESTINATION translations)

# The mingw-w64 runtime that Qt's DLLs and the program share: one copy of the C++ library for
# all of them, so that exceptions and memory may cross from one to another.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE morvik_runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${morvik_runtime_dll}")
    message(FATAL_ERROR "The mingw-w64 runtime ${dll} was not found")
  endif()
  morvik_install_stripped(. ${morvik_runtime_dll})
endforeach()

# The notices: Qt's version, where its source is and how it was configured, and the licences
# of Qt (LGPL-3.0, which builds on the GPL-3.0) and of the mingw-w64 runtime, from Debian's
# copies.
execute_process(COMMAND dpkg-query -W "-f=\${Version}" qt6-base-dev
                OUTPUT_VARIABLE MORVIK_QT_DEBIAN_VERSION COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-query -W "-f=\${Version}" qt6-translations-l10n
                OUTPUT_VARIABLE MORVIK_QT_TRANSLATIONS_DEBIAN_VERSION COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${morvik_packaging_dir}/windows/qt-configure-flags.txt morvik_qt_flags
     REGEX "^-")
list(JOIN morvik_qt_flags "\n  " MORVIK_QT_FLAGS)
set(morvik_notice_parts
  /usr/share/common-licenses/LGPL-3 /usr/share/common-licenses/GPL-3
  /usr/share/doc/gcc-mingw-w64-base/copyright /usr/share/doc/mingw-w64-common/copyright)
set(MORVIK_LICENCE_TEXTS "")
foreach(part ${morvik_notice_parts})
  file(READ ${part} text)
  string(APPEND MORVIK_LICENCE_TEXTS "\n==== ${part} ====\n\n${text}")
endforeach()
configure_file(${morvik_packaging_dir}/windows/THIRD-PARTY-NOTICES.txt.in
               ${morvik_generated_dir}/THIRD-PARTY-NOTICES.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${morvik_generated_dir}/LICENSE.txt
               NEWLINE_STYLE CRLF)
install(FILES ${morvik_generated_dir}/THIRD-PARTY-NOTICES.txt ${morvik_generated_dir}/LICENSE.txt
        DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Morvik)
set(CPACK_PACKAGE_VENDOR "The Morvik developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching tool for principal component analysis")
set(CPACK_PACKAGE_FILE_NAME morvik-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Morvik)
set(CPACK_RESOURCE_FILE_LICENSE ${morvik_generated_dir}/LICENSE.txt)
set(CPACK_STRIP_FILES ON)
# The Start menu entry: morvik.exe as "Morvik".
set(CPACK_PACKAGE_EXECUTABLES morvik Morvik)
set(CPACK_NSIS_INSTALLED_ICON_NAME morvik.exe)
set(CPACK_NSIS_MUI_ICON ${morvik_packaging_dir}/windows/morvik.ico)
set(CPACK_NSIS_MUI_UNIICON ${morvik_packaging_dir}/windows/morvik.ico)
set(CPACK_NSIS_DISPLAY_NAME Morvik)
set(CPACK_NSIS_PACKAGE_NAME Morvik)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit installer: it runs wherever the 64-bit program does (also under a 64-bit wine
# without 32-bit support) and sees the real Program Files.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
include(CPack)
