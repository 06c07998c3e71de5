// The commands of the window's rooms, under the names the window's handlers have always had.
#include "app/Unit1.h"
#include "i18n/LanguageSwitch.h"
#include "measure/FigureFinder.h"
#include "measure/FigureResults.h"
#include "measure/MapScaleField.h"
#include "measure/ResolutionStrip.h"
#include "photo/PhotoStraightening.h"
#include "scan/Scanning.h"

#include <QDragEnterEvent>
#include <QDropEvent>

void TForm1::btnOpenClick()
{
    files_->Open();
}

void TForm1::mnuOpenClick()
{
    btnOpenClick();
}

bool TForm1::OpenPictureFromPath(const QString& path)
{
    return files_->OpenPath(path);
}

QString TForm1::OpenStartFiles(const QStringList& paths)
{
    return files_->OpenStartFiles(paths);
}

void TForm1::btnSaveClick()
{
    files_->Save();
}

void TForm1::mnuSaveClick()
{
    btnSaveClick();
}

bool TForm1::MaySetPictureAside()
{
    return files_->MaySetAside();
}

void TForm1::SetPdfTimeLimit(int seconds)
{
    files_->PdfTimeLimitSeconds = seconds;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // A window that takes no input (a scan is running) takes no drop either.
    if (isEnabled() && !PictureFiles::DroppedPicture(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = PictureFiles::DroppedPicture(event->mimeData());
    // The window may have been disabled since the drag entered, so both conditions are tested
    // again before the drop is accepted.
    if (path.isEmpty() || !isEnabled()) return;
    event->acceptProposedAction();
    files_->OpenDropped(path);
}

void TForm1::mnuSelectClick()
{
    scanning_->SelectSource();
}

void TForm1::mnuScanClick()
{
    scanning_->Acquire();
}

void TForm1::btnScanClick()
{
    mnuScanClick();
}

// Either of the two fields leads to the same call, which is not told which one changed.
void TForm1::SpinEdit1Change()
{
    strip_->FieldsChanged();
}

void TForm1::SpinEdit2Change()
{
    strip_->FieldsChanged();
}

void TForm1::TrackBar1Change()
{
    strip_->BarMoved();
}

void TForm1::PctBtnClick()
{
    strip_->ResetBar();
}

void TForm1::mnuFindClick()
{
    finder_->Find();
}

// Shares one routine with the reference square command; only the kind of reference passed differs.
void TForm1::mnuStraightenMarksClick()
{
    straightening_->Straighten(arealyx::PhotoReference::Kind::Marks);
}

void TForm1::mnuReferenceSquareClick()
{
    straightening_->Straighten(arealyx::PhotoReference::Kind::Square);
}

void TForm1::mnuResultsClick()
{
    results_->Open();
}

// SaveSettings asks this at closing and stores the answer with the window's other settings.
bool TForm1::ResultsOpen() const
{
    return results_->IsOpen();
}

void TForm1::ResultsCopyClick()
{
    results_->Copy();
}

void TForm1::ResultsSaveClick()
{
    results_->SaveCsv();
}

void TForm1::ResultsClearClick()
{
    results_->Clear();
}

// Spreads State.LangCode to the window's parts, so the code must be set before the call. It sets
// no check mark in the menu; SelectLanguage does that. ShowResultUnits comes along because its map
// scale note is a translated text.
void TForm1::SetLanguage()
{
    results_->SetLanguage(State.LangCode);
    language_->Apply(State.LangCode);
    strip_->ShowSource();
    mapScale_->SetLanguage();
    ShowResultUnits();
}

// The index goes straight into arealyx::kLanguages and must lie within it. What the status line
// shows is noted first, then the language is switched, and only texts that were showing are
// written again, so a different message there is left alone.
void TForm1::SelectLanguage(int languageIndex)
{
    // The status line's polygon and zoom texts are said again in the new language.
    const bool polygonShown = !polygonStatus_.isEmpty() && StatusText(0) == polygonStatus_;
    // Compared before the switch: afterwards ZoomText could use the new tooltip and no longer
    // match the old text on display.
    const bool zoomShown = StatusText(4) == ZoomText();
    // Stored ahead of SetLanguage, which reads it rather than taking a parameter.
    State.LangCode = QString::fromLatin1(arealyx::kLanguages[languageIndex].code);
    SetLanguage();
    language_->Mark(languageIndex);
    if (polygonShown) ShowPolygonStatus();
    if (zoomShown) SetStatusText(4, ZoomText());
}

// The code must be present in the language table, as the looked-up index is used without a test.
// LoadSettings also calls these five handlers through a list indexed by table position, so that
// list has to keep the table's order, or a stored language would start up as another one.
void TForm1::mnuEngClick()
{
    SelectLanguage(*arealyx::LanguageIndex(QStringLiteral("eng")));
}

void TForm1::mnuRusClick()
{
    SelectLanguage(*arealyx::LanguageIndex(QStringLiteral("rus")));
}

void TForm1::mnuUkrClick()
{
    SelectLanguage(*arealyx::LanguageIndex(QStringLiteral("ukr")));
}

void TForm1::mnuGerClick()
{
    SelectLanguage(*arealyx::LanguageIndex(QStringLiteral("ger")));
}

void TForm1::mnuFraClick()
{
    SelectLanguage(*arealyx::LanguageIndex(QStringLiteral("fra")));
}
