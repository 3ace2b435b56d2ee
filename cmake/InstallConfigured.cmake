# Installs a file that names installed paths. It is written at install time, so it holds the prefix the
# install really uses (`cmake --install --prefix`, or the package's /usr), not the one configured.
# In the template, @BINDIR@, @DATADIR@ and @HELPER@ are those absolute paths and @VERSION@ the version;
# GZIP installs it compressed, as Debian ships manual pages. The file's name is the template's without
# its last extension.
function(brimlora_install_configured template destination)
  cmake_parse_arguments(arg "GZIP" "" "" ${ARGN})
  get_filename_component(name ${template} NAME_WLE)
  get_filename_component(template ${template} ABSOLUTE)
  set(helper ${BRIMLORA_HELPER_DIR}/brimlora-drop-caches)
  set(compress "")
  if(arg_GZIP)
    set(compress "execute_process(COMMAND gzip -9nf \"\${written}\" COMMAND_ERROR_IS_FATAL ANY)
    set(written \"\${written}.gz\")")
  endif()
  install(CODE "
    set(VERSION [[${PROJECT_VERSION}]])
    set(BINDIR [[${CMAKE_INSTALL_BINDIR}]])
    set(DATADIR [[${CMAKE_INSTALL_DATADIR}]])
    set(HELPER [[${helper}]])
    set(destination [[${destination}]])
    foreach(path BINDIR DATADIR HELPER destination)
      cmake_path(ABSOLUTE_PATH \${path} BASE_DIRECTORY \"\${CMAKE_INSTALL_PREFIX}\" NORMALIZE)
    endforeach()
    # One folder per install root, so that installs to two places at once never share a file.
    string(SHA1 root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(written \"${CMAKE_CURRENT_BINARY_DIR}/installed-\${root}/${name}\")
    configure_file([[${template}]] \"\${written}\" @ONLY)
    ${compress}
    file(INSTALL DESTINATION \"\${destination}\" TYPE FILE FILES \"\${written}\")
  ")
endfunction()
