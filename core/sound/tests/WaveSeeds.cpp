// Writes the loader tests' WAVE files into a folder, the seed inputs of the
// WAVE fuzz target:  wave_seeds <folder>
#include <string>

#include "WaveCases.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  for (const Helvar::test::WaveCase& c : Helvar::test::Cases())
    Helvar::test::WriteFile(std::string(argv[1]) + "/" + c.name + ".wav", c.file);
  return 0;
}
