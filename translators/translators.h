// The entity translators. Each is called with the entity's name line in
// currentLine, reads on through the entity, writes its records, and leaves
// the last line it read in currentLine.
#pragma once

// Takes groups 10, 20, 11, 21 in this order: start x, y, end x, y.
void translateLine();

// Takes groups 10, 20, 40 in this order: centre x, y, radius.
void translateCircle();

// Takes groups 10, 20, 40, 50, 51 in this order: centre x, y, radius, start
// and end angle in degrees. Writes an arc running counter-clockwise.
void translateArc();

// Reads the POLYLINE, its VERTEX entities and SEQEND: group 70 closes it,
// each vertex gives 10, 20 and its bulge 42. Each segment is written as
// soon as its end vertex is read.
void translatePolyline();
