#pragma once
// frmTransforms: the modeless dialog of the Transforms menu. It builds one row per value of the
// chosen transform with its default and applies the transform to the image window's picture as
// often as Apply is pressed (one undo step each); Undo takes back one step.
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "imaging/core/ImagingDocument.h"
#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"

class frmTransforms : public quendra::Form {
    Q_OBJECT
public:
    frmTransforms();

    // The picture's owner the transforms are applied to. The dialog closes with it: once the
    // image window is gone there is nothing left to transform.
    void setImaging(quendra::ImagingDocument* doc);
    // The lower-case menu caption ("spin" .. "bump map"); rebuilds the rows with their defaults.
    void setTransformType(const QString& name);
    QString TransformType() const { return type_; }
    void AddValueRow(const QString& caption, int value);

    // Reads the rows and runs the transform once; false (after the message) when it failed.
    bool Apply();
    // Whether a bump-map picture has been chosen.
    bool hasBumpMap() const { return !bumpMap_.isNull(); }

    QPointer<quendra::ImagingDocument> Imaging;
    quendra::ControlArray<quendra::TextLabel> lblValue;
    quendra::ControlArray<QLineEdit> txtValue;
    QComboBox* cmbStyle = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    QMetaObject::Connection imagingGone_;
    void clearRows();
    void placeButtons();
    void chooseBumpMap();
    QWidget* body_ = nullptr;
    QString type_;
    QImage bumpMap_;
};
