// The main window's controls, their layout at 96 dpi, and the resize rules that keep the
// chart square.
#include "windows/form1.h"

#include <QCheckBox>
#include <QCompleter>
#include <QFileDialog>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QResizeEvent>
#include <utility>
#include <vector>

#include "chart/view/chart_widget.h"
#include "windows/artwork.h"
#include "windows/fonts.h"
#include "windows/left_to_right_label.h"
#include "windows/name_only_file_types.h"
#include "windows/report_memo.h"
#include "windows/sharp_picture.h"
#include "windows/steps.h"

namespace {

// The layout is made for this client area; the anchored controls take up any difference.
constexpr int kDesignClientWidth = 786;
constexpr int kDesignClientHeight = 555;
constexpr int kChartLeft = 275;
constexpr int kChartTop = 12;
constexpr int kChartBottomGap = 43;
// Gap between the chart and the right edge of the client area (a 4-pixel frame on each side
// of the outer-width rule "chart left + chart width + 20").
constexpr int kChartRightGap = 12;
constexpr QRect kChartDesignRect(kChartLeft, kChartTop, 500, 500);
// Controls anchored to the bottom, at the design size: the calculations box and its memo grow
// with the window's height, the row of buttons below them moves down with it.
constexpr QRect kCalcBoxRect(16, 304, 241, 209);
constexpr QRect kCalcMemoRect(8, 16, 225, 185);  // inside the calculations box
constexpr int kBottomRowTop = 520;
constexpr QRect kSaveCalcRect(16, kBottomRowTop, 65, 20);
constexpr QRect kAboutRect(192, kBottomRowTop, 65, 20);
constexpr QRect kSaveGraphRect(275, kBottomRowTop, 65, 20);
constexpr QRect kShowProjectionLinesRect(360, kBottomRowTop, 121, 17);

// rect with its bottom edge moved down by dy (dy > 0 when the window is taller than designed).
QRect Grown(const QRect& rect, int dy) {
    return rect.adjusted(0, 0, 0, dy);
}
QPoint Lowered(const QRect& rect, int dy) {
    return rect.topLeft() + QPoint(0, dy);
}

template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  const QFont& font) {
    auto* label = Named(new QLabel(caption, parent), name);
    label->setFont(font);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(geometry);
    return button;
}

// `spoken` names the picture for screen readers; `formulas` says its formulas in words.
QLabel* MakePicture(QWidget* parent, const char* name, const QIcon& resolutions,
                    const QString& spoken, const QString& formulas) {
    auto* picture = Named(new morvik::SharpPicture(resolutions, QSize(225, 98), parent), name);
    picture->setAccessibleName(spoken);
    picture->setAccessibleDescription(formulas);
    picture->setGeometry(8, 18, 225, 98);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->hide();
    return picture;
}

QFileDialog* MakeFileDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode,
                            const QStringList& filters, const QString& defaultSuffix) {
    auto* dialog = Named(new QFileDialog(parent), name);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.first());
    dialog->setDefaultSuffix(defaultSuffix);
    // The save dialogs ask before replacing an existing file.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    // Types and icons by name only: reading a special file to guess its type can block.
    dialog->setIconProvider(morvik::SharedNameOnlyFileTypes());
    dialog->setOption(QFileDialog::DontUseCustomDirectoryIcons);
    // Qt's own dialog completes a typed path with a popup list. When its folder is read only
    // after the dialog has closed (a path typed quickly, then Return), the completer opens that
    // popup over the main window, where it would swallow the next click. Detached from the name
    // field when the dialog closes, it cannot; the field attaches it again when it next takes
    // the focus.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (QCompleter* completer : dialog->findChildren<QCompleter*>())
            completer->setWidget(nullptr);
    });
    return dialog;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Morvik"));
    setWindowIcon(morvik::WindowIcon());
    setFont(morvik::UiFont());
    CreateControls();
    // Start position and client size at 96 dpi; only the height can be changed later.
    move(197, 118);
    resize(kDesignClientWidth, kDesignClientHeight);
    setFixedWidth(kDesignClientWidth);
    setMinimumHeight(kDesignClientHeight);
    FormCreate();
}

// A file dialog writes what it remembers (its folder, its history) into the user's settings
// when it is destroyed; on Windows that is the registry, which the program leaves alone. So
// the dialogs are never destroyed: the window leaves them to the end of the process, which
// frees their memory with the rest.
TForm1::~TForm1() {
    // Never freed itself, so that the dialogs stay reachable to the end (no leak reported).
    static auto* const keptToTheEnd = new std::vector<QFileDialog*>;
    for (QFileDialog* dialog : {dlgOpenData, dlgSaveCalcBox, dlgSaveGraph}) {
        dialog->setParent(nullptr);
        keptToTheEnd->push_back(dialog);
    }
}

void TForm1::CreateControls() {
    const QFont heading = morvik::HeadingFont();
    lblStep = MakeLabel(this, "lblStep", QStringLiteral("Step"), 16, 16, heading);
    lblStepNumber = MakeLabel(this, "lblStepNumber", QStringLiteral("S"), 64, 16, heading);
    lblStepTotalSteps =
        MakeLabel(this, "lblStepTotalSteps",
                  QStringLiteral("/") + QString::number(morvik::kStepCount), 75, 16, heading);
    lblStepName =
        MakeLabel(this, "lblStepName", QStringLiteral("Step name"), 16, 40, morvik::UiBoldFont());

    btnBack = MakeButton(this, "btnBack", QStringLiteral("<  Back"), {16, 72, 75, 25});
    btnNext = MakeButton(this, "btnNext", QStringLiteral("Next  >"), {112, 72, 75, 25});
    btnBack->setEnabled(false);
    btnNext->setEnabled(false);

    btnData = MakeButton(this, "btnData", QStringLiteral("Open file..."), {16, 120, 97, 20});
    // A file name is shown as it is, never as markup, and left to right as a whole.
    lblSourceFile = Named(new morvik::LeftToRightLabel(this), "lblSourceFile");
    lblSourceFile->setTextFormat(Qt::PlainText);
    lblSourceFile->setFont(morvik::UiFont());
    lblSourceFile->setText(QStringLiteral("source file"));
    lblSourceFile->adjustSize();
    // Vertically centred on the 20-pixel button beside it.
    lblSourceFile->move(120, 120 + (20 - lblSourceFile->height()) / 2);

    gbxHelpBox = Named(new QGroupBox(QStringLiteral("Help Box"), this), "gbxHelpBox");
    gbxHelpBox->setGeometry(16, 160, 241, 129);
    const QFont regular = morvik::UiFont();
    lblHelpLine1 =
        MakeLabel(gbxHelpBox, "lblHelpLine1", QStringLiteral("help line 1"), 16, 24, regular);
    lblHelpLine2 =
        MakeLabel(gbxHelpBox, "lblHelpLine2", QStringLiteral("help line 2"), 16, 48, regular);
    lblHelpLine3 =
        MakeLabel(gbxHelpBox, "lblHelpLine3", QStringLiteral("help line 3"), 16, 72, regular);
    lblHelpLine4 =
        MakeLabel(gbxHelpBox, "lblHelpLine4", QStringLiteral("help line 4"), 16, 96, regular);
    imgHelpStep3 = MakePicture(
        gbxHelpBox, "imgHelpStep3", morvik::HelpStep3Picture(),
        QStringLiteral("Covariance formulas"),
        QStringLiteral(
            "The covariance matrix has cov(x,x) and cov(x,y) in its first row and "
            "cov(y,x) and cov(y,y) in its second. cov(x,y) is 1/n times the sum, for i "
            "from 1 to n, of (X_i minus the mean of X) times (Y_i minus the mean of Y)."));
    imgHelpStep4 = MakePicture(
        gbxHelpBox, "imgHelpStep4", morvik::HelpStep4Picture(),
        QStringLiteral("Eigenvector formulas"),
        QStringLiteral("The matrix with the rows x11, x12 and x21, x22 times the vector v equals "
                       "lambda times v. v: eigenvector. lambda: corresponding eigenvalue. "
                       "Standard eigenvector: the length of v is 1."));

    gbxCalcBox = Named(new QGroupBox(QStringLiteral("Calculations Box"), this), "gbxCalcBox");
    gbxCalcBox->setGeometry(kCalcBoxRect);
    memoCalcBox = Named(new morvik::ReportMemo(gbxCalcBox), "memoCalcBox");
    memoCalcBox->setGeometry(kCalcMemoRect);
    lblProcessInfo =
        MakeLabel(this, "lblProcessInfo", QStringLiteral("process information"), 32, 340, regular);
    lblProcessInfo->raise();

    btnSaveCalc = MakeButton(this, "btnSaveCalc", QStringLiteral("Save..."), kSaveCalcRect);
    btnAbout = MakeButton(this, "btnAbout", QStringLiteral("About..."), kAboutRect);

    chrtGraph = Named(new morvik::chart::ChartWidget(this), "chrtGraph");
    chrtGraph->setGeometry(kChartDesignRect);
    chrtGraph->setFocusPolicy(Qt::NoFocus);
    btnSaveGraph = MakeButton(this, "btnSaveGraph", QStringLiteral("Save..."), kSaveGraphRect);
    chbxShowProjectionLines = Named(new QCheckBox(QStringLiteral("Show projection lines"), this),
                                    "chbxShowProjectionLines");
    chbxShowProjectionLines->setGeometry(kShowProjectionLinesRect);
    chbxShowProjectionLines->setChecked(true);
    chbxShowProjectionLines->setEnabled(false);
    chbxShowProjectionLines->hide();

    dlgOpenData = MakeFileDialog(
        this, "dlgOpenData", QFileDialog::AcceptOpen,
        {QStringLiteral("Text file (*.txt)"), QStringLiteral("All files (*)")}, QString());
    dlgSaveCalcBox = MakeFileDialog(this, "dlgSaveCalcBox", QFileDialog::AcceptSave,
                                    {QStringLiteral("Text file (*.txt)")}, QStringLiteral("txt"));
    dlgSaveGraph = MakeFileDialog(this, "dlgSaveGraph", QFileDialog::AcceptSave,
                                  {QStringLiteral("Bitmap file (*.bmp)")}, QStringLiteral("bmp"));

    // Screen readers announce a control by its accessible name: the captions alone would not
    // tell the two "Save..." apart, and "<  Back" and "Next  >" would be read with their signs.
    // The visible captions stay as they are; a control without a name of its own here is
    // named by its caption.
    const std::pair<QWidget*, std::pair<const char*, const char*>> spoken[] = {
        {btnBack, {"Back", "Goes back to the step before and computes it again"}},
        {btnNext, {"Next", "Goes on to the next step"}},
        {btnData, {nullptr, "Opens a data file of X Y vectors and starts again at step 1"}},
        {memoCalcBox, {"Calculation report", "The numbers of the step shown"}},
        {btnSaveCalc, {"Save the report", "Saves the calculation report as a text file"}},
        {btnAbout, {nullptr, "Shows the program's version, authors and method"}},
        {btnSaveGraph, {"Save the chart", "Saves the chart as a BMP picture file"}},
    };
    for (const auto& [control, texts] : spoken) {
        if (texts.first != nullptr) control->setAccessibleName(QString::fromLatin1(texts.first));
        control->setAccessibleDescription(QString::fromLatin1(texts.second));
    }

    // Keyboard order: "<  Back", "Next  >", the report, the report's "Save...", the chart's
    // "Save...", "Open file...", (the hidden check box), "About...". A focused step button that
    // is disabled hands the focus on in this order ("<  Back" to "Next  >", "Next  >" to the
    // report), so it never lands on a "Save..." that the next Space or Enter would press.
    for (QLabel* label : findChildren<QLabel*>()) label->setFocusPolicy(Qt::NoFocus);
    gbxHelpBox->setFocusPolicy(Qt::NoFocus);
    gbxCalcBox->setFocusPolicy(Qt::NoFocus);
    setTabOrder(btnBack, btnNext);
    setTabOrder(btnNext, memoCalcBox);
    setTabOrder(memoCalcBox, btnSaveCalc);
    setTabOrder(btnSaveCalc, btnSaveGraph);
    setTabOrder(btnSaveGraph, btnData);
    setTabOrder(btnData, chbxShowProjectionLines);
    setTabOrder(chbxShowProjectionLines, btnAbout);

    connect(btnData, &QPushButton::clicked, this, &TForm1::btnDataClick);
    connect(btnNext, &QPushButton::clicked, this, &TForm1::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &TForm1::btnBackClick);
    connect(btnSaveCalc, &QPushButton::clicked, this, &TForm1::btnSaveCalcClick);
    connect(btnSaveGraph, &QPushButton::clicked, this, &TForm1::btnSaveGraphClick);
    connect(btnAbout, &QPushButton::clicked, this, &TForm1::btnAboutClick);
    connect(chbxShowProjectionLines, &QCheckBox::clicked, this,
            &TForm1::chbxShowProjectionLinesClick);
    connect(chrtGraph, &morvik::chart::ChartWidget::resized, this, &TForm1::chrtGraphResize);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// Enter and Return press the focused button, as Space does (the buttons are neither default
// nor auto-default, so a button alone leaves these keys to the window). A held key presses
// it once.
void TForm1::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && plain && button != nullptr && button->isEnabled() && button->isVisible()) {
        if (!event->isAutoRepeat()) button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::FormShow() {
    if (!Shown) ResetSteps();
    Shown = true;
}

// Anchors: the chart keeps its distances to the top and bottom, the calculations box and
// its memo grow with the height, and the lower buttons keep their distance to the bottom.
void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Our own width changes need no new layout; the first size is the design size.
    if (layingOut_ || !event->oldSize().isValid() || event->oldSize().height() == height()) return;
    layingOut_ = true;
    const int dy = height() - kDesignClientHeight;
    gbxCalcBox->setGeometry(Grown(kCalcBoxRect, dy));
    memoCalcBox->setGeometry(Grown(kCalcMemoRect, dy));
    btnSaveCalc->move(Lowered(kSaveCalcRect, dy));
    btnAbout->move(Lowered(kAboutRect, dy));
    btnSaveGraph->move(Lowered(kSaveGraphRect, dy));
    chbxShowProjectionLines->move(Lowered(kShowProjectionLinesRect, dy));
    const int chartHeight = height() - kChartTop - kChartBottomGap;
    chrtGraph->setGeometry(kChartLeft, kChartTop, chrtGraph->width(), chartHeight);
    layingOut_ = false;
    // The chart has made itself square by now; the width follows it at once.
    FormConstrainedResize();
}

void TForm1::chrtGraphResize() {
    // The chart makes itself square.
    if (chrtGraph->width() != chrtGraph->height())
        chrtGraph->resize(chrtGraph->height(), chrtGraph->height());
}

void TForm1::FormConstrainedResize() {
    // Only the height can change: the width follows the square chart.
    const int width = kChartLeft + chrtGraph->width() + kChartRightGap;
    if (minimumWidth() != width || maximumWidth() != width) setFixedWidth(width);
}
