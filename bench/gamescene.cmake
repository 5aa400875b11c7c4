dungeon_bench(bench_gamescene SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GameSceneBench.cpp DEPS dungeon_app)
target_compile_definitions(bench_gamescene PRIVATE DUNGEON_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
