/*
 * A dialog that chooses the place from a list of cities, filtered by the typed text, or from typed
 * coordinates. On OK it checks both fields and hands the place to the Save callback. The list
 * model keeps each city's coordinates in two item roles. city_ holds the last chosen city, and on
 * OK it is used only while both fields still show its coordinates exactly as they are formatted to
 * four decimals. Otherwise a place with no name is built from the typed numbers. A failed check or
 * a failed save leaves the dialog open with a message.
 */
#include "app/PlaceDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace noctiva::app {

namespace {

// Each city item carries its latitude and longitude under these two roles.
constexpr int kLatitudeRole = Qt::UserRole;
constexpr int kLongitudeRole = Qt::UserRole + 1;

// For example, " −55,75 " becomes "-55.75" before the core parser sees it.
std::string TypedDegrees(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // The typographic minus as well as the hyphen.
    t.replace(QChar(0x2212), QLatin1Char('-'));
    return t.toStdString();
}

// Four decimals, so 37.61729 shows as "37.6173". accept() compares the fields against this same
// format.
QString DegreesField(double degrees) {
    return QString::number(degrees, 'f', 4);
}

}  // namespace

std::optional<double> ParseTypedLatitude(const QString& text) {
    return core::ParseLatitude(TypedDegrees(text));
}

std::optional<double> ParseTypedLongitude(const QString& text) {
    return core::ParseLongitude(TypedDegrees(text));
}

// city_ starts as the current place even when it has no name.
PlaceDialog::PlaceDialog(const core::Place& current, Save save, SaveError saveError,
                         QWidget* parent)
    : QDialog(parent), save_(std::move(save)), saveError_(std::move(saveError)), city_(current) {
    setWindowTitle(QStringLiteral("Местоположение"));
    setObjectName(QStringLiteral("PlaceDialog"));
    auto* layout = new QVBoxLayout(this);

    auto* cityLabel = new QLabel(QStringLiteral("Город:"), this);
    layout->addWidget(cityLabel);
    filter_ = new QLineEdit(this);
    cityLabel->setBuddy(filter_);
    // What screen readers call the fields (the labels say it with a colon).
    filter_->setAccessibleName(QStringLiteral("Город"));
    filter_->setPlaceholderText(QStringLiteral("Начните вводить название"));
    filter_->setClearButtonEnabled(true);
    layout->addWidget(filter_);

    cities_ = new QStandardItemModel(this);
    for (const core::City& c : core::KnownCities()) {
        auto* item = new QStandardItem(QString::fromUtf8(c.name));
        item->setEditable(false);
        item->setData(c.latitude, kLatitudeRole);
        item->setData(c.longitude, kLongitudeRole);
        cities_->appendRow(item);  // the model owns it
    }
    filtered_ = new QSortFilterProxyModel(this);
    filtered_->setSourceModel(cities_);
    filtered_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    list_ = new QListView(this);
    list_->setModel(filtered_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAccessibleName(QStringLiteral("Города"));
    layout->addWidget(list_, 1);
    // The typed text filters as a fixed substring, case-insensitively, applied to the display
    // names.
    QObject::connect(filter_, &QLineEdit::textChanged, filtered_,
                     &QSortFilterProxyModel::setFilterFixedString);
    // The city in force stands chosen in the list; a place typed by hand
    // leaves the list without a choice.
    if (!current.name.empty()) {
        // The name is matched exactly. This preselection runs before CityChosen is connected and
        // before the coordinate fields exist, so it writes nothing.
        const QModelIndexList same =
            filtered_->match(filtered_->index(0, 0), Qt::DisplayRole,
                             QString::fromStdString(current.name), 1, Qt::MatchExactly);
        if (!same.isEmpty()) {
            list_->setCurrentIndex(same.first());
        }
    }
    // A city is chosen when the user selects it (a click, an arrow key,
    // Space). The keyboard focus entering the list makes a row current
    // without selecting it: passing through changes nothing.
    QObject::connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     &PlaceDialog::CityChosen);
    // A click on the city already chosen puts its coordinates back.
    QObject::connect(list_, &QAbstractItemView::clicked, this, &PlaceDialog::CityChosen);

    auto* form = new QFormLayout;
    // The fields start with the current coordinates in the same four-decimal format that accept()
    // compares against city_.
    latitude_ = new QLineEdit(DegreesField(current.latitude), this);
    latitude_->setToolTip(QStringLiteral("Градусы от −90 до 90, север положительный"));
    longitude_ = new QLineEdit(DegreesField(current.longitude), this);
    longitude_->setToolTip(QStringLiteral("Градусы от −180 до 180, восток положительный"));
    latitude_->setAccessibleName(QStringLiteral("Широта"));
    longitude_->setAccessibleName(QStringLiteral("Долгота"));
    form->addRow(QStringLiteral("Широта:"), latitude_);
    form->addRow(QStringLiteral("Долгота:"), longitude_);
    layout->addLayout(form);

    // The message label stays hidden until accept() refuses.
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    QPalette pal = problem_->palette();
    pal.setColor(QPalette::WindowText, Qt::darkRed);
    problem_->setPalette(pal);
    problem_->hide();
    layout->addWidget(problem_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &PlaceDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &PlaceDialog::reject);
    layout->addWidget(buttons);
    resize(320, 420);
}

// After the base show, the selected city, if any, is scrolled to the middle of the list.
void PlaceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QModelIndexList chosen = list_->selectionModel()->selectedIndexes();
    if (!chosen.isEmpty()) {
        list_->scrollTo(chosen.first(), QAbstractItemView::PositionAtCenter);
    }
}

// Takes the first selected row, writes its coordinates into both fields and remembers it, with its
// name, as city_.
void PlaceDialog::CityChosen() {
    const QModelIndexList chosen = list_->selectionModel()->selectedIndexes();
    if (chosen.isEmpty()) {
        return;  // filtered out of sight: the fields keep what they show
    }
    const QModelIndex index = chosen.first();
    const double lat = index.data(kLatitudeRole).toDouble();
    const double lon = index.data(kLongitudeRole).toDouble();
    latitude_->setText(DegreesField(lat));
    longitude_->setText(DegreesField(lon));
    city_ = core::Place{index.data(Qt::DisplayRole).toString().toStdString(), lat, lon};
    problem_->hide();
}

// Returns false when the filter leaves no rows. Otherwise the first row becomes current, which in
// this single-selection list also selects it.
bool PlaceDialog::ChooseCity(const QString& text) {
    filter_->setText(text);
    if (filtered_->rowCount() == 0) {
        return false;
    }
    list_->setCurrentIndex(filtered_->index(0, 0));
    return true;
}

void PlaceDialog::accept() {
    // Shows the message, and when a field is given, focuses it with its text selected.
    const auto refuse = [this](const QString& message, QLineEdit* field) {
        problem_->setText(message);
        problem_->show();
        if (field != nullptr) {
            field->setFocus();
            field->selectAll();
        }
    };
    // Latitude is checked first, so when both values are bad, only the latitude message shows.
    const auto lat = ParseTypedLatitude(latitude_->text());
    if (!lat) {
        refuse(QStringLiteral("Широта — число градусов от −90 до 90 (север со знаком плюс, юг "
                              "со знаком минус), например 55.7558."),
               latitude_);
        return;
    }
    const auto lon = ParseTypedLongitude(longitude_->text());
    if (!lon) {
        refuse(QStringLiteral("Долгота — число градусов от −180 до 180 (восток со знаком плюс, "
                              "запад со знаком минус), например 37.6173."),
               longitude_);
        return;
    }
    // The city's own coordinates while the fields still show them;
    // coordinates typed by hand name no city.
    const bool cityShown = city_ && latitude_->text() == DegreesField(city_->latitude) &&
                           longitude_->text() == DegreesField(city_->longitude);
    const core::Place place = cityShown ? *city_ : core::Place{"", *lat, *lon};
    // A missing save callback counts as a failed save. The reason is saveError_'s text, or empty
    // when there is none.
    if (!save_ || !save_(place)) {
        refuse(QStringLiteral("Местоположение не сохранено: %1")
                   .arg(saveError_ ? saveError_() : QString()),
               nullptr);
        return;
    }
    // The dialog closes only after a successful save.
    QDialog::accept();
}

}  // namespace noctiva::app
