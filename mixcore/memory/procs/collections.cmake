# Collections: the default procedures, the deliver filters, the image
# layouts, the factory images and their decoder.
target_sources(mixcore_memory PRIVATE
  procs/defaultprocs.cpp
  procs/deliverfilters.cpp
  procs/deliverfilters.h
  collections/factoryimages.h
  collections/imagecodec.h
  collections/libparamrec.h
  collections/lh5decomp.cpp
  collections/lh5decomp.h
  collections/unpackfactoryimages.cpp)

# The layouts, version tables, collection descriptors and packed factory
# images are built from the sheets in collections/ at build time
# (gen_collections.py, Python 3, with the descriptor sheets of data/ and the
# effect presets of ../effects/data).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(RX8C_COLLECTION_DIR ${CMAKE_CURRENT_SOURCE_DIR}/collections)
set(RX8C_COLLECTION_GEN_DIR ${CMAKE_CURRENT_BINARY_DIR}/collections/generated)
set(RX8C_COLLECTION_GENERATED
  ${RX8C_COLLECTION_GEN_DIR}/collection_tables.cpp
  ${RX8C_COLLECTION_GEN_DIR}/factory_images.cpp
  ${RX8C_COLLECTION_GEN_DIR}/factory_images_raw.cpp
  ${RX8C_COLLECTION_GEN_DIR}/layout_blocks.cpp)
add_custom_command(
  OUTPUT ${RX8C_COLLECTION_GENERATED}
  COMMAND Python3::Interpreter ${RX8C_COLLECTION_DIR}/gen_collections.py
          --in ${RX8C_COLLECTION_DIR} --data ${CMAKE_CURRENT_SOURCE_DIR}/data
          --effects ${PROJECT_SOURCE_DIR}/mixcore/effects/data --out ${RX8C_COLLECTION_GEN_DIR}
  DEPENDS ${RX8C_COLLECTION_DIR}/gen_collections.py
          ${RX8C_COLLECTION_DIR}/kinds.tsv ${RX8C_COLLECTION_DIR}/layouts.tsv
          ${RX8C_COLLECTION_DIR}/versions.tsv ${RX8C_COLLECTION_DIR}/widths.tsv
          ${RX8C_COLLECTION_DIR}/images.tsv
          ${RX8C_COLLECTION_DIR}/factory.tsv
          ${CMAKE_CURRENT_SOURCE_DIR}/data/gen_tables.py
          ${CMAKE_CURRENT_SOURCE_DIR}/data/elements.tsv ${CMAKE_CURRENT_SOURCE_DIR}/data/params.tsv
          ${CMAKE_CURRENT_SOURCE_DIR}/data/procedures.tsv
          ${RX8C_EFFECT_SHEETS}
  COMMENT "Generating the collection layouts and the packed factory images"
  VERBATIM)
target_sources(mixcore_memory PRIVATE
  ${RX8C_COLLECTION_GEN_DIR}/collection_tables.cpp
  ${RX8C_COLLECTION_GEN_DIR}/factory_images.cpp
  ${RX8C_COLLECTION_GEN_DIR}/layout_blocks.cpp)

# The factory images as they were before packing, for the tests.
rx8c_library(mixcore_factory_raw STATIC ${RX8C_COLLECTION_GEN_DIR}/factory_images_raw.cpp)
set_target_properties(mixcore_factory_raw PROPERTIES AUTOMOC OFF AUTOUIC OFF)
