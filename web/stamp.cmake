# Writes the service worker with a stamp of the build it caches (run after the page links).
file(MD5 "${PAGE}/index.wasm" wasm)
set(data "")
if(EXISTS "${PAGE}/index.data")
  file(MD5 "${PAGE}/index.data" data)
endif()
string(MD5 both "${wasm}${data}")
string(SUBSTRING "${both}" 0 12 STAMP)
configure_file("${SOURCE}/sw.js.in" "${PAGE}/sw.js" @ONLY)
