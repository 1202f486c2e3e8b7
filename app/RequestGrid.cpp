#include "app/RequestGrid.h"

RequestGrid::RequestGrid(QWidget* parent) : QTableView(parent) {}

void RequestGrid::keyboardSearch(const QString&) {}
