#pragma once
// Layout helpers the settings pages share.

#include <initializer_list>

class QGridLayout;

// The first `columns` columns of the grids get one width each, the widest any of them needs, so that the
// captions, values and edits of stacked groups line up at any font size.
void ShareColumnWidths(std::initializer_list<QGridLayout*> grids, int columns);
