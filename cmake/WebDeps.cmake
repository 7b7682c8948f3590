# The web build's dependencies: the libraries scripts/web-deps.sh built with Emscripten into its
# cache, and the header-only ones straight from Debian's /usr/include. Only those headers are
# exposed, never the rest of the host's /usr/include, whose C library headers would clash.
set(QV_WEB_PREFIX "$ENV{HOME}/.cache/quorvant-web/prefix" CACHE PATH "Prefix of the web dependencies")
if(NOT EXISTS "${QV_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web dependencies in ${QV_WEB_PREFIX}: run scripts/web-deps.sh first")
endif()

set(QV_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${QV_WEB_HEADERS}")
foreach(dir glm toml++ nlohmann CLI tweeny stb spdlog fmt)
  if(NOT EXISTS "${QV_WEB_HEADERS}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${QV_WEB_HEADERS}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(qv_web_lib target)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM L_LIBS PREPEND "${QV_WEB_PREFIX}/lib/")
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
                        INTERFACE_LINK_LIBRARIES "${L_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${L_DEFS}")
endfunction()

set(_inc "${QV_WEB_PREFIX}/include")
qv_web_lib(qv_web_headers INCLUDES "${QV_WEB_HEADERS}")
qv_web_lib(PkgConfig::BULLET INCLUDES "${_inc}/bullet"
           LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a)
qv_web_lib(PkgConfig::SQLITE3 INCLUDES "${_inc}" LIBS libsqlite3.a)
qv_web_lib(PkgConfig::EPOXY)  # WebGL 2 is reached through Emscripten's own GLES 3 headers
qv_web_lib(SDL2::SDL2 INCLUDES "${_inc}/SDL2" LIBS libSDL2.a)
qv_web_lib(SDL2_mixer::SDL2_mixer INCLUDES "${_inc}/SDL2" LIBS libSDL2_mixer.a)
qv_web_lib(SDL2_ttf::SDL2_ttf INCLUDES "${_inc}/SDL2" LIBS libSDL2_ttf.a libfreetype.a)
# The log front end's spdlog and its fmt, header-only: Debian ships both libraries' sources as headers.
qv_web_lib(spdlog::spdlog DEFS "SPDLOG_HEADER_ONLY;SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY")
foreach(t glm::glm CLI11::CLI11 tomlplusplus::tomlplusplus nlohmann_json::nlohmann_json)
  qv_web_lib(${t})
endforeach()
foreach(t glm::glm CLI11::CLI11 tomlplusplus::tomlplusplus nlohmann_json::nlohmann_json spdlog::spdlog)
  set_property(TARGET ${t} PROPERTY INTERFACE_LINK_LIBRARIES qv_web_headers)
endforeach()
# The C++ library of this Emscripten still keeps coroutines under std::experimental.
set_property(TARGET qv_web_headers APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             "${PROJECT_SOURCE_DIR}/cmake/web-include")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# The game throws and catches (command line, level and settings files): real C++ exceptions,
# in WebAssembly's own form. The JavaScript form sends every call that could unwind through a
# JavaScript trampoline: a larger game, slower to start and to run.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
