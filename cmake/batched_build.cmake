# Batched compiles (CMake's batched build): each target's sources compiled a few at a time in one
# translation unit, so the headers and the templates they share are parsed, instantiated and
# (in the sanitized build) instrumented once per batch instead of once per source. CI's sanitized
# build and the web build batch everything; CI's native build only the tests (clang-tidy reads
# the game's sources from its compile database, one entry per source). A developer's build
# compiles each source on its own, which also keeps each source honest about what it includes.
option(VT_BATCHED_BUILD "Compile each target's sources in batches" OFF)
option(VT_BATCHED_TESTS "Compile the test binaries' sources in batches" OFF)
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
if(VT_BATCHED_BUILD)
  set(CMAKE_UNITY_BUILD ON)
endif()

# Sources kept out of the batches: a name in their anonymous namespace (or a coroutine frame
# holding such a type, which GCC refuses outside the main file) is also in another source of
# the same target; the allocation counter replaces operator new and delete, which GCC, seeing
# them inlined beside their callers, reads as mismatched pairs. Each is still compiled, on its own. A new clash shows as a "redefinition"
# error in the batched build: add the later file here.
set(VT_UNBATCHED_SOURCES
  menus/MainMenu.cpp menus/PurchaseItems.cpp
  services/MCGameServicesManager.cpp services/MCVideoAdsManager.cpp content/ride_templates.cpp
  platform/physics/box_collider.cpp platform/physics/collision_scene.cpp platform/physics/physics_world.cpp
  platform/render/gl/world_pass.cpp
  tests/platform/audio/allocation_counter.cpp
  tests/platform/core/storage_test.cpp tests/platform/core/timing_test.cpp
  tests/ride/coin_test.cpp tests/ride/effects_test.cpp tests/ride/road_test.cpp tests/ride/traffic_test.cpp
  tests/ride_ui/end_screen_test.cpp tests/ride_ui/hud_test.cpp tests/ride_ui/nitrous_test.cpp
  tests/ride_ui/sound_test.cpp tests/ride_ui/tweens_test.cpp tests/ride_ui/wallet_test.cpp
  tests/shell/shell_scene_test.cpp
  tests/app/menu_route_test.cpp)

# Marks those sources in every target that compiles them (a source's properties belong to the
# folder of the target, so each target's folder is named). Called once all targets exist.
function(vt_keep_unbatched)
  if(NOT VT_BATCHED_BUILD AND NOT VT_BATCHED_TESTS)
    return()
  endif()
  set(unbatched "")
  foreach(file IN LISTS VT_UNBATCHED_SOURCES)
    list(APPEND unbatched "${PROJECT_SOURCE_DIR}/${file}")
  endforeach()
  set(folders "${PROJECT_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(sources ${target} SOURCES)
      get_target_property(source_dir ${target} SOURCE_DIR)
      if(NOT sources)
        continue()
      endif()
      foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE path)
        if(path IN_LIST unbatched)
          set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endforeach()
  endwhile()
endfunction()
