/*
 * Checks the records written for POLYLINE entities by converting small drawings and comparing the
 * exact DAT text. Helpers build the drawing from group lines: polyline opens the entity, vertex
 * adds points, seqend closes it and section wraps the result. A straight segment gives an L record
 * with its start and end. A bulged one gives an A record with centre, start, end and a direction
 * letter. The tables convert each case in a fresh fixture, and two further tests cover numbering
 * across entities and the line left in the reader.
 */
#include <string>

#include "driver/converter_state.h"
#include "driver/dxf_reader.h"
#include "translators/translators.h"
#include "unit/converter_fixture.h"

namespace {

using PolylineTranslator = ConverterTest;

std::string section(const std::string& entities) {
  return "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n";
}

// Group 70 comes last, so the flags are the final lines before the first vertex. The 10 and 20
// groups here belong to the entity and give no point, as the cases without a vertex show.
std::string polyline(const std::string& flags) {
  return "  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n" +
         flags + "\n";
}

// Without a group 42 the segment that starts here is straight.
std::string vertex(const std::string& x, const std::string& y) {
  return "  0\nVERTEX\n  8\n0\n 10\n" + x + "\n 20\n" + y + "\n 30\n0.0\n";
}

// The bulge belongs to the segment starting at this vertex. Group 42 comes last, so a case can
// append a group 70 that directly follows it.
std::string vertex(const std::string& x, const std::string& y,
                   const std::string& bulge) {
  return vertex(x, y) + " 42\n" + bulge + "\n";
}

const std::string seqend = "  0\nSEQEND\n  8\n0\n";

// One segment from (0,0) to (1,0). A closed outline adds the way back as a second record, which
// makes this the shortest text that shows whether the flags closed it.
std::string twoVertices(const std::string& flags) {
  return polyline(flags) + vertex("0", "0") + vertex("1", "0") + seqend;
}

const std::string straight01 =
    "L  1=    0.00000,    0.00000,    1.00000,    0.00000\r\n";
// Numbered 2 because it follows straight01 in the cases that use it.
const std::string closing10 =
    "L  2=    1.00000,    0.00000,    0.00000,    0.00000\r\n";

// The entities are wrapped by section() before conversion, so they hold no section lines of their
// own.
struct Case {
  const char* name;
  std::string entities;
  std::string records;
};

// For the chord from (0,0) to (2,0) the expected centre lies at x = 1 and y = 2 * (1 - b*b) / (4 *
// b) for a bulge b. A bulge of 0.5 gives 2 * 0.75 / 2 = 0.75, a bulge of 2 gives 2 * -3 / 8 =
// -0.75, and a bulge of 1 gives 0, the midpoint. The sign of the bulge picks the letter, N for
// positive and S for negative.
TEST_F(PolylineTranslator, Cases) {
  // An outline is closed when the low 16 bits of the flags are not all zero, whichever bit is set:
  // 8, 128 and -1 close it, while 65536 is 0x10000 and leaves it open. A group 70 after a vertex's
  // 42 replaces the flags read before. Lines are matched by their text alone, so a value line
  // reading " 42", VERTEX or SEQEND acts as if it were the code or entity name.
  const Case cases[] = {
      {"no vertex, open", polyline("0") + seqend, ""},
      {"no vertex, closed: nothing to close to", polyline("1") + seqend, ""},
      {"one vertex, open", polyline("0") + vertex("1", "1", "0.5") + seqend,
       ""},
      {"straight segment",
       polyline("0") + vertex("0", "0") + vertex("2", "0") + seqend,
       "L  1=    0.00000,    0.00000,    2.00000,    0.00000\r\n"},
      {"bulge 0.5: centre to the left, N",
       polyline("0") + vertex("0", "0", "0.5") + vertex("2", "0") + seqend,
       "A  1=    1.00000,    0.75000,    0.00000,    0.00000,    2.00000,"
       "    0.00000,N\r\n"},
      {"bulge -0.5: S",
       polyline("0") + vertex("0", "0", "-0.5") + vertex("2", "0") + seqend,
       "A  1=    1.00000,   -0.75000,    0.00000,    0.00000,    2.00000,"
       "    0.00000,S\r\n"},
      {"bulge 2: more than a half circle, centre to the right",
       polyline("0") + vertex("0", "0", "2") + vertex("2", "0") + seqend,
       "A  1=    1.00000,   -0.75000,    0.00000,    0.00000,    2.00000,"
       "    0.00000,N\r\n"},
      {"bulge 1: half circle about the midpoint",
       polyline("0") + vertex("0", "0", "1") + vertex("2", "0") + seqend,
       "A  1=    1.00000,    0.00000,    0.00000,    0.00000,    2.00000,"
       "    0.00000,N\r\n"},
      {"the end vertex's bulge plays no part",
       polyline("0") + vertex("0", "0") + vertex("2", "0", "0.5") + seqend,
       "L  1=    0.00000,    0.00000,    2.00000,    0.00000\r\n"},
      {"negative zero bulge is straight",
       polyline("0") + vertex("0", "0", "-0.0") + vertex("2", "0") + seqend,
       "L  1=    0.00000,    0.00000,    2.00000,    0.00000\r\n"},
      {"tiny bulge: centre far from the chord",
       polyline("0") + vertex("0", "0", "1e-6") + vertex("2", "0") + seqend,
       "A  1=    1.00000,500000.00000,    0.00000,    0.00000,    2.00000,"
       "    0.00000,N\r\n"},
      {"huge bulge: b*b stays in range",
       polyline("0") + vertex("0", "0", "1e200") + vertex("2", "0") + seqend,
       "A  1=    1.00000,-4999999999999999848665611062551808297372516377275"
       "11813241208754751734242177770377670981692023531259340137562079869412"
       "04091067867184139242319692520523619938935511795533394990905590906653"
       "083564427444224.00000,    0.00000,    0.00000,    2.00000,    0.00000,"
       "N\r\n"},
      {"closed: n vertices give n records",
       polyline("1") + vertex("0", "0") + vertex("4", "0") + vertex("4", "3") +
           seqend,
       "L  1=    0.00000,    0.00000,    4.00000,    0.00000\r\n"
       "L  2=    4.00000,    0.00000,    4.00000,    3.00000\r\n"
       "L  3=    4.00000,    3.00000,    0.00000,    0.00000\r\n"},
      {"closed, last vertex repeats the first: zero-length closing",
       polyline("1") + vertex("0", "0") + vertex("1", "0") + vertex("0", "0") +
           seqend,
       straight01 + closing10 +
           "L  3=    0.00000,    0.00000,    0.00000,    0.00000\r\n"},
      {"closed, one vertex, straight",
       polyline("1") + vertex("5", "6") + seqend,
       "L  1=    5.00000,    6.00000,    5.00000,    6.00000\r\n"},
      {"closed, one vertex, bulge: centre on the vertex",
       polyline("1") + vertex("5", "6", "-0.5") + seqend,
       "A  1=    5.00000,    6.00000,    5.00000,    6.00000,    5.00000,"
       "    6.00000,S\r\n"},
      {"closing segment takes the last vertex's bulge",
       polyline("1") + vertex("0", "0") + vertex("2", "0", "1") + seqend,
       "L  1=    0.00000,    0.00000,    2.00000,    0.00000\r\n"
       "A  1=    1.00000,    0.00000,    2.00000,    0.00000,    0.00000,"
       "    0.00000,N\r\n"},
      {"flags 8 close", twoVertices("8"), straight01 + closing10},
      {"flags 128 close", twoVertices("128"), straight01 + closing10},
      {"flags -1 close", twoVertices("-1"), straight01 + closing10},
      {"flags with blanks and plus close", twoVertices("  +1"),
       straight01 + closing10},
      {"flags 0 leave it open", twoVertices("0"), straight01},
      {"flags without digits leave it open", twoVertices("abc"), straight01},
      {"flags 65536: low 16 bits zero", twoVertices("65536"), straight01},
      {"flags of thirty digits, low 16 bits zero",
       twoVertices("000000000000000000000000065536"), straight01},
      {"flags 65537: low 16 bits one", twoVertices("65537"),
       straight01 + closing10},
      {"a vertex's 70 after its 42 opens a closed outline",
       polyline("1") + vertex("0", "0") + vertex("1", "0", "0") + " 70\n0\n" +
           seqend,
       straight01},
      {"a vertex's 70 after its 42 closes an open outline",
       polyline("0") + vertex("0", "0") + vertex("1", "0", "0") + " 70\n16\n" +
           seqend,
       straight01 + closing10},
      {"a vertex's 70 without a 42 is passed over",
       polyline("1") + vertex("0", "0") + vertex("1", "0") + " 70\n0\n" +
           seqend,
       straight01 + closing10},
      {"a y value line reading 42 starts the bulge",
       polyline("0") + "  0\nVERTEX\n 10\n0\n 20\n 42\n1\n" + vertex("2", "0") +
           seqend,
       "A  1=    1.00000,   21.00000,    0.00000,   42.00000,    2.00000,"
       "    0.00000,N\r\n"},
      {"a value line SEQEND ends the polyline",
       polyline("1") + vertex("0", "0") + vertex("1", "0", "0") +
           "  8\nSEQEND\n" + vertex("7", "7") + seqend,
       straight01 + closing10},
      {"a value line VERTEX starts a vertex",
       "  0\nPOLYLINE\n  8\nVERTEX\n 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n" +
           vertex("1", "1") + seqend,
       "L  1=    0.00000,    0.00000,    1.00000,    1.00000\r\n"},
      {"two polylines: the second starts afresh",
       twoVertices("1") + polyline("0") + vertex("5", "5") + seqend,
       straight01 + closing10},
      {"without 42 only straight segments",
       polyline("0") + vertex("0", "0") + vertex("1", "0") + vertex("1", "1") +
           seqend,
       straight01 + "L  2=    1.00000,    0.00000,    1.00000,    1.00000\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the fixture that GoogleTest or the previous pass set up and starts another, so
    // numbering begins at 1 again and datText() holds this case's records alone. The last one is
    // left for GoogleTest to tear down.
    TearDown();
    SetUp();
    convert(section(c.entities));
    EXPECT_EQ(datText(), c.records);
  }
}

// L and A records are counted separately, and a polyline's segments share those counters with LINE
// and ARC entities. The three segments here become L 2, A 2 and L 3, so the final LINE is L 4.
TEST_F(PolylineTranslator, NumberingRunsOnAcrossEntities) {
  std::string entities =
      "  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
      "  0\nARC\n 10\n0\n 20\n0\n 40\n1\n 50\n0\n 51\n0\n" +
      polyline("0") + vertex("0", "0") + vertex("1", "0", "1") +
      vertex("3", "0") + vertex("4", "0") + seqend +
      "  0\nLINE\n 10\n9\n 20\n9\n 11\n9\n 21\n9\n";
  convert(section(entities));
  EXPECT_EQ(datText(),
            "L  1=    0.00000,    0.00000,    1.00000,    1.00000\r\n"
            "A  1=    0.00000,    0.00000,    1.00000,    0.00000,    1.00000,"
            "    0.00000,N\r\n"
            "L  2=    0.00000,    0.00000,    1.00000,    0.00000\r\n"
            "A  2=    2.00000,    0.00000,    1.00000,    0.00000,    3.00000,"
            "    0.00000,N\r\n"
            "L  3=    3.00000,    0.00000,    4.00000,    0.00000\r\n"
            "L  4=    9.00000,    9.00000,    9.00000,    9.00000\r\n");
}

// Calls the translator directly to pin where it leaves the input: on the SEQEND line itself, with
// the groups after it still unread.
TEST_F(PolylineTranslator, LeavesSeqendInCurrentLine) {
  openDxfText(polyline("0") + vertex("0", "0") + seqend);
  // Takes the "  0" line that polyline() begins with; the translator expects the entity name to be
  // the current line.
  readDxfLine();
  readDxfLine();  // "POLYLINE"
  translatePolyline();
  EXPECT_STREQ(state.currentLine, "SEQEND\n");
  fclose(state.dxfFile);
}

// Holds a whole drawing, unlike Case, because section() would add the end of the section that
// these inputs must lack.
struct EndCase {
  const char* name;
  std::string dxf;
  std::string records;
};

// Segments whose end vertex was read whole stay; a vertex cut short counts
// for nothing, and no closing segment is written.
TEST_F(PolylineTranslator, InputEndsBeforeSeqend) {
  // The flags close this outline, so a closing record would show up in the expected text if a
  // cut-off polyline were still closed.
  const std::string base =
      "  0\nSECTION\n  2\nENTITIES\n" + polyline("1") + vertex("0", "0");
  // What counts is whether the end came before the vertex was finished. In the bulge search case x
  // and y of (2,0) are known, but the input ends while looking for group 42, so no record is
  // written. In the next case the 0.5 arrives together with the end and completes its vertex, so
  // the segment to (1,0) stays. That segment is straight because its bulge would come from the
  // first vertex, which has none.
  const EndCase cases[] = {
      {"after a vertex ended by the next entity's 0 line",
       base + vertex("1", "0") + "  0\n", straight01},
      {"inside a vertex's own groups",
       base + vertex("1", "0") + "  0\nVERTEX\n  8\n0\n", straight01},
      {"inside a vertex, before its y", base + "  0\nVERTEX\n 10\n2\n 20\n",
       ""},
      {"inside a bulge search", base + "  0\nVERTEX\n 10\n2\n 20\n0\n 30\n0\n",
       ""},
      {"bulge value arriving with the end",
       base + "  0\nVERTEX\n 10\n1\n 20\n0\n 42\n0.5", straight01},
      {"group 70 with no value", base + vertex("1", "0") + "  0\n 70\n",
       straight01},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    convert(c.dxf);
    EXPECT_EQ(datText(), c.records);
  }
}

}  // namespace
