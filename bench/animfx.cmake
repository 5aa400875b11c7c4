dungeon_bench(bench_animfx SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/AnimFxBench.cpp
  DEPS platform_anim platform_fx platform_physics)
