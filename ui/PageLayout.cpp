/*
 * Lines up columns across separate grids by finding the widest size hint in each column and
 * setting it as that column's minimum width in every grid.
 */
#include "PageLayout.h"

#include <QGridLayout>

#include <algorithm>

void ShareColumnWidths(std::initializer_list<QGridLayout*> grids, int columns)
{
    for (int column = 0; column < columns; ++column) {
        int width = 0;
        for (QGridLayout* grid : grids) {
            for (int i = 0; i < grid->count(); ++i) {
                int row = 0, col = 0, rowSpan = 0, colSpan = 0;
                grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
                // Items that span several columns are left out, since their width belongs to no
                // single column. Hints of 80 and 120 give both grids 120.
                if (col == column && colSpan == 1)
                    width = std::max(width, grid->itemAt(i)->sizeHint().width());
            }
        }
        for (QGridLayout* grid : grids)
            grid->setColumnMinimumWidth(column, width);
    }
}
