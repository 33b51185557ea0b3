# workshop.html, the workshop page (in the emscripten build that
# web/CMakeLists.txt starts, beside the page image): the tools' code
# (tools/board, art, pages, picture) compiled to WebAssembly behind the
# page's own controls, with the prebuilt images and the built-in board in
# its own file system. One self-contained file, like the page. PNG, JPEG and
# GIF are read through stb_image (the toolchain has no libpng, libjpeg or
# giflib), WebP by the browser, BMP as on the host, a logo made for the show by a reader of the
# page's own; board files' CRC-32 is the software PC's (its table version).
# bbsad-brand's options are read by the page's own reader (brand_arguments.h)
# and its embedded files without streams, so that neither the host's
# command-line library nor its output files (streams, locales, file-system
# library) come into the page.
#
#   BBSAD_WORKSHOP_INPUTS  a folder with built-in.bbs and, with
#                          BBSAD_WORKSHOP_DOS_IMAGES on (the DOS build made
#                          them), bbsad-com.image and bbsad-exe.image
#   BBSAD_WORKSHOP_OUTPUT  the page to write
#   BBSAD_PYTHON           Python 3, which packs its WebAssembly
set(workshop_dir ${CMAKE_SOURCE_DIR}/web/workshop)
set(tools_dir ${CMAKE_SOURCE_DIR}/tools)

# A header-only library of the host's Debian, outside the toolchain's root.
find_path(workshop_stb stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(workshop_include ${CMAKE_CURRENT_BINARY_DIR}/workshop-include)
file(COPY ${workshop_stb}/stb_image.h DESTINATION ${workshop_include})

add_executable(bbsad_workshop
  ${CMAKE_SOURCE_DIR}/host/code_page_437.cpp
  ${tools_dir}/common/problem.cpp ${tools_dir}/common/figures.cpp
  ${tools_dir}/common/input_file.cpp ${tools_dir}/common/utf8_text.cpp
  ${tools_dir}/picture/rules.cpp ${tools_dir}/picture/encoder.cpp ${tools_dir}/picture/decoder.cpp
  ${tools_dir}/picture/area_resample.cpp ${tools_dir}/picture/fit.cpp
  ${tools_dir}/picture/rendering.cpp ${tools_dir}/picture/import.cpp ${tools_dir}/picture/palette_order.cpp
  ${tools_dir}/picture/png_import_palette.cpp ${tools_dir}/picture/png_import_rules.cpp
  ${tools_dir}/picture/preview_pixels.cpp
  ${tools_dir}/picture/read/readers.cpp ${tools_dir}/picture/read/bmp_picture.cpp
  ${tools_dir}/picture/read/oriented.cpp
  ${tools_dir}/picture/colour/oklab.cpp ${tools_dir}/picture/colour/roots.cpp
  ${tools_dir}/picture/colour/six_bit_colour.cpp ${tools_dir}/picture/colour/search.cpp
  ${tools_dir}/picture/colour/palette_quantiser.cpp ${tools_dir}/picture/colour/mapping.cpp
  ${tools_dir}/picture/colour/smoothing.cpp
  ${tools_dir}/art/sauce.cpp ${tools_dir}/art/ansi_screen.cpp ${tools_dir}/art/bin_screen.cpp
  ${tools_dir}/art/end_screen.cpp ${tools_dir}/art/nearest_cp437.cpp ${tools_dir}/art/utf8_art.cpp
  ${tools_dir}/art/board_codes.cpp ${tools_dir}/art/xbin_screen.cpp ${tools_dir}/art/art_looks.cpp
  ${tools_dir}/art/adf_screen.cpp ${tools_dir}/art/idf_screen.cpp ${tools_dir}/art/tnd_screen.cpp
  ${tools_dir}/pages/text_pages.cpp ${tools_dir}/pages/pages_block.cpp
  ${tools_dir}/board/board.cpp ${tools_dir}/board/layout.cpp ${tools_dir}/board/board_reader.cpp ${tools_dir}/board/board_file.cpp
  ${tools_dir}/common/whole_file.cpp ${tools_dir}/board/sources.cpp ${tools_dir}/board/com_image.cpp
  ${tools_dir}/board/page_image.cpp ${tools_dir}/board/dos_name.cpp ${tools_dir}/board/exe_image.cpp
  ${workshop_dir}/brand_arguments.cpp
  ${workshop_dir}/browser_webp.cpp
  ${workshop_dir}/cut_files.cpp
  ${workshop_dir}/eighths_shrink.cpp
  ${workshop_dir}/exif_orientation.cpp
  ${workshop_dir}/image_room.cpp
  ${workshop_dir}/indexed_png.cpp
  ${workshop_dir}/stb_image.cpp
  ${workshop_dir}/stb_pictures.cpp
  ${workshop_dir}/workshop.cpp
  ${workshop_dir}/workshop_exports.cpp
  ${workshop_dir}/show_gif.cpp
  ${BBSAD_FRONT_GIF_SOURCES}
  ${CMAKE_SOURCE_DIR}/front/scaled_picture.cpp
  ${CMAKE_SOURCE_DIR}/front/display_colours.cpp
  ${workshop_dir}/zlib_crc32.cpp
  ${CMAKE_SOURCE_DIR}/pc/frame_checksum.cpp
)
target_include_directories(bbsad_workshop PRIVATE ${CMAKE_SOURCE_DIR} ${workshop_dir}/zlib)
target_include_directories(bbsad_workshop SYSTEM PRIVATE ${workshop_include})
target_compile_options(bbsad_workshop PRIVATE ${BBSAD_WARNINGS} -fwasm-exceptions -flto)
set_source_files_properties(${workshop_dir}/stb_image.cpp PROPERTIES COMPILE_OPTIONS -w)

set(workshop_template ${workshop_dir}/workshop.html)
set(workshop_script ${workshop_dir}/workshop.js)
# The page image is packed apart (pack_wasm.py), not embedded.
set(workshop_embedded "SHELL:--embed-file ${BBSAD_WORKSHOP_INPUTS}/built-in.bbs@/images/built-in.bbs")
set(workshop_embedded_files ${BBSAD_WORKSHOP_INPUTS}/built-in.bbs)
if(BBSAD_WORKSHOP_DOS_IMAGES)
  foreach(image bbsad-com.image bbsad-exe.image)
    list(APPEND workshop_embedded "SHELL:--embed-file ${BBSAD_WORKSHOP_INPUTS}/${image}@/images/${image}")
    list(APPEND workshop_embedded_files ${BBSAD_WORKSHOP_INPUTS}/${image})
  endforeach()
endif()
target_link_options(bbsad_workshop PRIVATE
  -fwasm-exceptions
  -flto
  -sSINGLE_FILE=1
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sMALLOC=emmalloc
  "-sBINARYEN_EXTRA_PASSES=--converge"
  -sTEXTDECODER=2
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  "-sEXPORTED_FUNCTIONS=['_malloc','_free']"
  -sMINIFY_HTML=0
  ${workshop_embedded}
  --shell-file ${workshop_template}
  --pre-js ${workshop_script})
get_filename_component(workshop_output_dir ${BBSAD_WORKSHOP_OUTPUT} DIRECTORY)
get_filename_component(workshop_output_name ${BBSAD_WORKSHOP_OUTPUT} NAME_WE)
set_target_properties(bbsad_workshop PROPERTIES
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${node_path}"
  OUTPUT_NAME ${workshop_output_name}
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${workshop_output_dir}
  LINK_DEPENDS "${workshop_template};${workshop_script};${BBSAD_PAGE_OUTPUT_DIR}/bbsad-page.html;${workshop_embedded_files}")
add_dependencies(bbsad_workshop bbsad_page)
# The WebAssembly and the page image gzipped in the page (workshop.js
# unpacks them).
add_custom_command(TARGET bbsad_workshop POST_BUILD
  COMMAND ${BBSAD_PYTHON} ${workshop_dir}/pack_wasm.py $<TARGET_FILE:bbsad_workshop>
    ${BBSAD_PAGE_OUTPUT_DIR}/bbsad-page.html
  VERBATIM)
