# The libraries of the web build, made by scripts/build-web.sh under VT_WEB_PREFIX, as the same
# targets the desktop build finds on the system.
set(VT_WEB_PREFIX "" CACHE PATH "Where scripts/build-web.sh put the libraries compiled for the web")
if(NOT EXISTS "${VT_WEB_PREFIX}/lib/libBulletCollision.a")
  message(FATAL_ERROR "VT_WEB_PREFIX='${VT_WEB_PREFIX}' holds no web libraries; build with scripts/build-web.sh")
endif()
set(VT_WEB_OUTPUT "${PROJECT_BINARY_DIR}/web" CACHE PATH "The folder the page, its .js and .wasm go to")

function(vt_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${VT_WEB_PREFIX}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${VT_WEB_PREFIX}/include")
endfunction()
vt_web_library(SQLite::SQLite3 libsqlite3.a)
vt_web_library(ZLIB::ZLIB libz.a)
vt_web_library(LinearMath libLinearMath.a)
vt_web_library(BulletCollision libBulletCollision.a)
set_target_properties(BulletCollision PROPERTIES INTERFACE_LINK_LIBRARIES LinearMath)
set(BULLET_INCLUDE_DIRS "${VT_WEB_PREFIX}/include/bullet")
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${VT_WEB_PREFIX}/include")

# The engine catches what a behaviour throws (a missing reference): the browser's own exceptions.
add_compile_options(-fwasm-exceptions)
# This compiler finds coroutine machinery only in std::experimental (see compat/coroutine) and warns
# at every co_await that it will look in std later; it is the library's gap, not the code's.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
