dungeon_bench(bench_scene SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scene_load.cpp DEPS platform_scene)
