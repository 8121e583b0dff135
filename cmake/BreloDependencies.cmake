# Every Debian package the system links against, found once for all areas.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(lcms2 REQUIRED IMPORTED_TARGET lcms2)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
find_package(ZXing REQUIRED)
pkg_check_modules(qrcodegencpp REQUIRED IMPORTED_TARGET qrcodegencpp)
pkg_check_modules(libzip REQUIRED IMPORTED_TARGET libzip)
# The display back end of the window manager stand-in.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
# The GDI stand-in paints with cairo.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# The view tests read pixels back from the X server. Only Xlib itself is linked: pkg-config finds
# it in a fraction of the time that CMake's FindX11 spends probing every X extension library.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET GLOBAL x11)
add_library(X11::X11 ALIAS PkgConfig::X11)
# The embedded browser behind the browser stand-in, shown with a display.
pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1)
if(BRELO_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BRELO_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(ICU REQUIRED COMPONENTS uc i18n)
pkg_check_modules(egl REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(glesv2 REQUIRED IMPORTED_TARGET glesv2)
# The movie encoder's stand-in and its RGBA to I420 conversion.
pkg_check_modules(libavformat REQUIRED IMPORTED_TARGET libavformat)
pkg_check_modules(libavcodec REQUIRED IMPORTED_TARGET libavcodec)
pkg_check_modules(libavutil REQUIRED IMPORTED_TARGET libavutil)
find_path(LIBYUV_INCLUDE_DIR libyuv.h REQUIRED)
find_library(LIBYUV_LIBRARY yuv REQUIRED)
add_library(libyuv::libyuv UNKNOWN IMPORTED)
set_target_properties(libyuv::libyuv PROPERTIES IMPORTED_LOCATION "${LIBYUV_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${LIBYUV_INCLUDE_DIR}")
find_package(Freetype REQUIRED)
if(BRELO_TESTS OR BRELO_BENCH)
  # The local HTTP and HTTPS servers of the network tests and benchmarks.
  pkg_check_modules(cpp_httplib REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
# ONNX Runtime is not a Debian package: scripts/setup unpacks its published build into a cache
# outside the checkout (include/ and lib/libonnxruntime.so.1). The library is loaded at run
# time; without it the tensor interpreter is not built.
set(VESKPAINT_ONNXRUNTIME_DIR "$ENV{HOME}/.cache/veskpaint-onnxruntime" CACHE PATH "Unpacked ONNX Runtime")
find_path(ONNXRUNTIME_INCLUDE_DIR onnxruntime_c_api.h PATHS "${VESKPAINT_ONNXRUNTIME_DIR}/include" NO_DEFAULT_PATH)
if(ONNXRUNTIME_INCLUDE_DIR AND EXISTS "${VESKPAINT_ONNXRUNTIME_DIR}/lib/libonnxruntime.so.1")
  set(VESKPAINT_ONNXRUNTIME_LIBRARY "${VESKPAINT_ONNXRUNTIME_DIR}/lib/libonnxruntime.so.1")
else()
  message(STATUS "ONNX Runtime not found in ${VESKPAINT_ONNXRUNTIME_DIR}: the tensor interpreter is left out")
endif()
# The text stand-in: font set, shaping and glyph rendering.
find_package(Fontconfig REQUIRED)
find_package(harfbuzz REQUIRED)
