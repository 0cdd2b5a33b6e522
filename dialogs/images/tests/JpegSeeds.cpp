// Writes the JPEG kinds the picture loader reads into a folder, seed inputs
// of the picture fuzz target, each large enough to be decoded reduced for
// a 64-pixel icon:  image_jpeg_seeds <folder>
#include <fstream>
#include <string>

#include "dialogs/images/tests/JpegFiles.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  using hlv::testing::JpegKind;
  const struct {
    const char* name;
    JpegKind kind;
  } files[] = {{"sequential.jpg", JpegKind::kSequential}, {"progressive.jpg", JpegKind::kProgressive},
               {"gray.jpg", JpegKind::kGray},             {"cmyk.jpg", JpegKind::kCmyk},
               {"ycck.jpg", JpegKind::kYcck}};
  for (const auto& file : files)
    std::ofstream(std::string(argv[1]) + "/" + file.name, std::ios::binary)
        << hlv::testing::MakeJpeg(136, 130, file.kind, 200, 60, 30);
  return 0;
}
