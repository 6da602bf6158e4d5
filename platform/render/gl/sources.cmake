# The drawer's sources, for the desktop build here and the web build (platform/host/web).
set(VT_RENDER_GL_SOURCES
  gl_program.cpp gpu_cache.cpp quad_batch.cpp text_renderer.cpp world_pass.cpp ui_pass.cpp
  overlay_pass.cpp focus_outline.cpp paint_ahead.cpp gl_renderer.cpp gl_counters.h)
list(TRANSFORM VT_RENDER_GL_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
