// Turns single-stroke fonts kept as Hershey .jhf files into the C++ table
// of curves/font_data.h, at build time:
//
//   make_font_table OUTPUT.cpp NAME=FONT.jhf ...
//
// A .jhf glyph is a five-character number, a three-character count of
// coordinate pairs, then the pairs, each coordinate a character less 'R':
// the first pair the glyph's left and right bounds, then stroke points, a
// pair " R" lifting the pen. The glyphs stand in character order from the
// space (32) on, one a line; a glyph too long for a line goes on in the
// next.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Glyph {
  int left = 0;
  int right = 0;
  std::vector<int> points;  // x, y pairs; penUp for a lifted pen
};

constexpr int penUp = -128;

bool readGlyph(std::istream& in, Glyph& glyph, std::string& problem) {
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.find_first_not_of(' ') != std::string::npos) {
      break;
    }
  }
  if (!in && line.empty()) {
    return false;
  }
  if (line.size() < 8) {
    problem = "a glyph line shorter than its number and count";
    return false;
  }
  int pairs = std::stoi(line.substr(5, 3));
  std::string data = line.substr(8);
  std::string more;
  while (static_cast<int>(data.size()) < 2 * pairs && std::getline(in, more)) {
    if (!more.empty() && more.back() == '\r') {
      more.pop_back();
    }
    data += more;
  }
  if (pairs < 1 || static_cast<int>(data.size()) < 2 * pairs) {
    problem = "a glyph with fewer coordinates than its count";
    return false;
  }
  glyph.left = data[0] - 'R';
  glyph.right = data[1] - 'R';
  glyph.points.clear();
  for (int pair = 1; pair < pairs; ++pair) {
    char x = data[2 * pair];
    char y = data[2 * pair + 1];
    if (x == ' ' && y == 'R') {
      glyph.points.push_back(penUp);
      glyph.points.push_back(penUp);
    } else {
      glyph.points.push_back(x - 'R');
      glyph.points.push_back(y - 'R');
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_font_table OUTPUT.cpp NAME=FONT.jhf ...\n";
    return 2;
  }
  std::ostringstream out;
  out << "// Made by dxfprep/fonts/make_font_table.cpp from the .jhf files of\n"
         "// dxfprep/fonts/; not to be edited.\n"
         "#include \"curves/font_data.h\"\n\n"
         "namespace dxfprep {\n";
  std::vector<std::string> names;
  std::vector<size_t> counts;
  for (int argument = 2; argument < argc; ++argument) {
    std::string given = argv[argument];
    size_t equals = given.find('=');
    if (equals == std::string::npos) {
      std::cerr << "make_font_table: " << given << ": not NAME=FILE\n";
      return 2;
    }
    std::string name = given.substr(0, equals);
    std::ifstream in(given.substr(equals + 1));
    if (!in) {
      std::cerr << "make_font_table: cannot read " << given << "\n";
      return 1;
    }
    std::vector<Glyph> glyphs;
    Glyph glyph;
    std::string problem;
    while (readGlyph(in, glyph, problem)) {
      glyphs.push_back(glyph);
    }
    if (!problem.empty()) {
      std::cerr << "make_font_table: " << given << ": " << problem << "\n";
      return 1;
    }
    out << "namespace {\n";
    for (size_t index = 0; index < glyphs.size(); ++index) {
      out << "const signed char " << name << "Points" << index << "[] = {";
      for (size_t i = 0; i < glyphs[index].points.size(); ++i) {
        out << (i ? ", " : "") << glyphs[index].points[i];
      }
      if (glyphs[index].points.empty()) {
        out << "0";
      }
      out << "};\n";
    }
    out << "const RawGlyph " << name << "Glyphs[] = {\n";
    for (size_t index = 0; index < glyphs.size(); ++index) {
      out << "    {" << glyphs[index].left << ", " << glyphs[index].right
          << ", " << glyphs[index].points.size() / 2 << ", " << name << "Points"
          << index << "},\n";
    }
    out << "};\n}  // namespace\n\n";
    names.push_back(name);
    counts.push_back(glyphs.size());
  }
  out << "const RawFont rawFonts[] = {\n";
  for (size_t font = 0; font < names.size(); ++font) {
    out << "    {\"" << names[font] << "\", " << counts[font] << ", "
        << names[font] << "Glyphs},\n";
  }
  out << "};\nconst int rawFontCount = " << names.size()
      << ";\n\n}  // namespace dxfprep\n";
  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  if (!file.flush()) {
    std::cerr << "make_font_table: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
