# Writes the site: the page's static files, its scripts bundled with the module's JavaScript, the
# .wasm, the log's editor, the icons, and the service worker with the list of every file and a
# version made of their contents.
#   cmake -DSOURCE=web/site -DICONS=data/icons -DMODULE=enchant.js -DFONTS=fonts -DNODE=node
#         -DBUNDLE=web/bundle.mjs -DOUTPUT=site -P AssembleSite.cmake
file(REMOVE_RECURSE ${OUTPUT})
file(COPY ${SOURCE}/ DESTINATION ${OUTPUT} PATTERN service-worker.js EXCLUDE)
file(COPY ${MODULE} DESTINATION ${OUTPUT})
string(REGEX REPLACE "\\.js$" ".wasm" module_wasm ${MODULE})
file(COPY ${module_wasm} DESTINATION ${OUTPUT})
file(COPY ${FONTS}/ DESTINATION ${OUTPUT}/fonts)
file(COPY ${ICONS}/enchant-calc.svg ${ICONS}/enchant-calc-48.png ${ICONS}/enchant-calc-256.png
     DESTINATION ${OUTPUT}/icons)

execute_process(COMMAND ${NODE} ${BUNDLE} ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE site_files RELATIVE ${OUTPUT} ${OUTPUT}/*)
list(SORT site_files)
set(contents "")
set(file_list "'./'")
foreach(site_file IN LISTS site_files)
    file(SHA256 ${OUTPUT}/${site_file} file_hash)
    string(APPEND contents "${site_file} ${file_hash}\n")
    string(APPEND file_list ", '${site_file}'")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 SITE_VERSION)
set(SITE_FILES ${file_list})
configure_file(${SOURCE}/service-worker.js ${OUTPUT}/service-worker.js @ONLY)
