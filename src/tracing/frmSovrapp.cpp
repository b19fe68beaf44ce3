#include "tracing/frmSovrapp.h"

#include <QVBoxLayout>

frmSovrapp::frmSovrapp()
{
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    Label2 = new QLabel(central);
    TextID = new QLineEdit(central);
    TextID->hide();
    col->addWidget(Label2);
    col->addStretch(1);
    setCentralWidget(central);
    resize(480, 320);
}
