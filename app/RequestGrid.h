// The request grid's view: a table view that keeps the row the user chose.
#pragma once

#include <QTableView>

class RequestGrid : public QTableView
{
    Q_OBJECT

public:
    explicit RequestGrid(QWidget* parent = nullptr);

    // Typing letters would jump to a row whose text begins with them, and the next command would
    // act on another request than the one the user chose: letters move nothing.
    void keyboardSearch(const QString& search) override;
};
