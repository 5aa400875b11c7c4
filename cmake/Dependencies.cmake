# Every third-party library the engine layer builds on, found once for the whole tree.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(Freetype REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)

# Bullet: CMake's own module; its CONFIG file has a relative include path.
find_package(Bullet REQUIRED)
if(NOT TARGET Bullet::Collision)
  add_library(Bullet::Collision INTERFACE IMPORTED)
  set_target_properties(Bullet::Collision PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${BULLET_INCLUDE_DIRS}")
  find_library(BULLET_COLLISION_LIB BulletCollision REQUIRED)
  find_library(BULLET_LINEARMATH_LIB LinearMath REQUIRED)
  target_link_libraries(Bullet::Collision INTERFACE ${BULLET_COLLISION_LIB} ${BULLET_LINEARMATH_LIB})
endif()

# Recast/Detour ship neither a CMake config nor a pkg-config file on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
if(NOT TARGET Recast::Navigation)
  add_library(Recast::Navigation INTERFACE IMPORTED)
  set_target_properties(Recast::Navigation PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
  target_link_libraries(Recast::Navigation INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
endif()

if(DUNGEON_TESTS)
  find_package(GTest CONFIG REQUIRED)
  include(GoogleTest)
endif()
if(DUNGEON_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
