# Fuzz targets of the skin storage's readers on a skin tree: the application descriptor with its
# application skin and control documents, and the shared component files (their seeds replay as
# tests).
zr_add_fuzz_target(skin_descriptor SOURCE ${CMAKE_SOURCE_DIR}/fuzz/skin_descriptor.cpp
                   LIBS zr_storage LABELS zr_storage)
zr_add_fuzz_target(skin_components SOURCE ${CMAKE_SOURCE_DIR}/fuzz/skin_components.cpp
                   LIBS zr_storage LABELS zr_storage)
# What a whole skin tree costs to load and to make with the standard controls, against its bytes.
include(${CMAKE_SOURCE_DIR}/tools/descriptor_lint/descriptor_lint.cmake)
zr_add_fuzz_target(skin_tree_cost SOURCE ${CMAKE_SOURCE_DIR}/fuzz/skin_tree_cost.cpp
                   LIBS zr_controls zr_descriptor_lint_creation LABELS zr_storage)
