#pragma once
// "Местоположение": the place where the Moon's rises are computed, chosen
// from the list of cities (typing filters it by the Russian name) or given
// as a latitude and a longitude in degrees, north and east positive. The
// city in force shows chosen in the list when the dialog opens.

#include <QDialog>
#include <functional>
#include <optional>

#include "core/Place.h"

class QLabel;
class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QStandardItemModel;

namespace noctiva::app {

// The coordinates as a user types them: decimal degrees with a point or a
// comma. Nothing for other text or a value beyond ±90 (±180).
std::optional<double> ParseTypedLatitude(const QString& text);
std::optional<double> ParseTypedLongitude(const QString& text);

class PlaceDialog : public QDialog {
    Q_OBJECT
  public:
    // Saves the place the user accepts; false when it could not be saved
    // (the reason, in Russian, from `saveError`).
    using Save = std::function<bool(const core::Place&)>;
    using SaveError = std::function<QString()>;

    PlaceDialog(const core::Place& current, Save save, SaveError saveError,
                QWidget* parent = nullptr);

    // "OK": refuses a latitude or longitude it cannot take with a Russian
    // message under the fields and saves nothing; otherwise saves and
    // closes. A failed save keeps the dialog open with its reason.
    void accept() override;

    // The parts, for tests.
    QLineEdit* filterEdit() const { return filter_; }
    QListView* cityList() const { return list_; }
    QLineEdit* latitudeEdit() const { return latitude_; }
    QLineEdit* longitudeEdit() const { return longitude_; }
    QLabel* problemLabel() const { return problem_; }
    // Selects the first city of the list as filtered by `text` (tests).
    bool ChooseCity(const QString& text);

  protected:
    // The chosen city in sight.
    void showEvent(QShowEvent* event) override;

  private:
    void CityChosen();

    Save save_;
    SaveError saveError_;
    QStandardItemModel* cities_ = nullptr;
    QSortFilterProxyModel* filtered_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QListView* list_ = nullptr;
    QLineEdit* latitude_ = nullptr;
    QLineEdit* longitude_ = nullptr;
    QLabel* problem_ = nullptr;
    // The city last chosen (at first the current place), taken while the
    // fields show its coordinates.
    std::optional<core::Place> city_;
};

}  // namespace noctiva::app
