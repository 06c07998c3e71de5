#pragma once

#include <QString>
#include <optional>

namespace arealyx {

// Texts chosen at the moment they are shown: other windows, status messages, message boxes.
enum class ShownText {
    OptionsTitle,
    AutoPosterizeCaption, // the options window's check box
    UnitLabelCaption,     // the options window's label before the unit list
    AboutTitle,           // the about box's title and the caption of its page
    HelpTitle,
    CalculatingStatus,  // status panel 4 while the measurement runs
    PleaseWait,         // the please-wait window
    ScannedImageStatus, // status panel 0 after an acquisition
    ErrorTitle,         // title of the acquisition and measurement message boxes
    ScanFailedMessage,
    NoScannerMessage,
    // The reason shown after ScanFailedMessage: the page would be too large (%1 the resolution,
    // %2 x %3 the pixels, %4 the limit in millions of pixels) with one of the two advices (%1 the
    // largest resolution that fits); no scanner; memory; the temporary file; a form of page not
    // read; the backend's own words (%1).
    ScanTooLargeReason,
    ScanLowerResolutionAdvice,
    ScanSmallerAreaAdvice,
    ScanNoDeviceReason,
    ScanMemoryReason,
    ScanTempFileReason,
    ScanUnsupportedReason,
    ScanBackendReason,
    ResolutionNotPositiveMessage, // the measurement refuses a resolution of 0 dpi or less
    ReplaceFileQuestion,          // the save asks before it replaces a file; %1 is its name
    // The question before a changed picture is closed or replaced: its title, the text (%1 the
    // picture's file name; the unnamed one for a scan) and the three buttons.
    SaveChangesTitle,
    SaveChangesQuestion,
    SaveChangesUnnamedQuestion,
    SaveChangesSave,
    SaveChangesDontSave,
    SaveChangesCancel,
    // The resolution fields' tool tip: %1 is "X × Y" (a single value where assumed), %2 the
    // part of the file that stated it.
    ResolutionFromFileTip,
    ResolutionAssumedTip,
    ResolutionFromScannerTip,
    ResolutionFromCalibrationTip,
    ResolutionByHandTip,
    ResolutionFromKnownLengthTip,
    ResolutionFromPdfPageTip,
    CheckScaleHint,    // second line of the tip for a fallback
    PlaceholderHint,   // second line of the tip for 72 or 96 dpi on a large picture
    PlaceholderStatus, // status panel 0 after such a picture arrived
    AssumedStatus,     // status panel 0 after a picture without a resolution arrived
    // Set scale: the dialog and its messages.
    SetScaleTitle,
    SetScaleLineText, // %1 the line's length in picture pixels
    SetScaleLengthLabel,
    SetScaleResult, // %1 the exact resolution, %2 the rounded one, %3 the rounding error in %
    SetScaleHorizontalOnly,
    SetScaleVerticalOnly,
    SetScaleNoLine,
    SetScaleLengthNotPositive,
    SetScaleTooShortAcross,
    SetScaleOutOfRange,
    // The Results window: its title, column headers and buttons.
    ResultsTitle,
    ResultsFileColumn,
    ResultsTimeColumn,
    ResultsUnitColumn,
    ResultsFigureColumn,
    ResultsAreaColumn,
    ResultsPerimeterColumn, // the result fields' perimeter, and each figure's contour perimeter
    ResultsHeightColumn,
    ResultsWidthColumn,
    ResultsHolesColumn,
    ResultsHoleAreaColumn,
    ResultsCentroidXColumn,
    ResultsCentroidYColumn,
    ResultsFeretMaxColumn,
    ResultsFeretAngleColumn,
    ResultsFeretMinColumn,
    ResultsMajorAxisColumn,
    ResultsMinorAxisColumn,
    ResultsOrientationColumn,
    ResultsConvexAreaColumn,
    ResultsSolidityColumn,
    ResultsCircularityColumn,
    ResultsAspectRatioColumn,
    ResultsEquivalentDiameterColumn,
    ResultsColumnsButton, // the column chooser
    ResultsCopyButton,
    ResultsSaveButton,
    ResultsClearButton,
    ResultsSaveTitle, // the title of the CSV file dialog
    ResultsPdfPage,   // a PDF page's rows name it: %1 the file, %2 the page
    // Tools > Find figures: the dialog and its parts.
    FindTitle,
    FindKindLabel,
    FindEnclosedKind,
    FindObjectsKind,
    FindThresholdLabel,
    FindAutomaticThreshold, // %1 the automatic value
    FindMinimumLabel,
    FindExcludeEdge,
    FindSplit,     // objects that touch counted apart
    FindCount,     // %1 the figures found, %2 of them at the picture's edge
    FindCountOne,  // the same for one figure (see CountedText)
    FindToneLabel, // which way objects differ from the paper; Automatic (%1) names the one found
    FindToneDarker,
    FindToneLighter,
    FindLeftOutForSize,    // %1 figures under the smallest size, %2 FindMinimumLabel
    FindLeftOutForSizeOne, // the same for one figure
    FindProgress,          // a find under way, the bar's text
    FindStop,              // the button that stops it
    FindStoppedNote,       // stopped: the preview is of the answers before
    // After Calculate, when the fill left out many tiny specks; %1 is their share in percent.
    SpecksLeftOutStatus,
    FillPartOfObjectStatus,
    FillWholePictureStatus,
    FillFewPixelsStatus,
    // A photo straightened from a reference: the resolution fields' tool tip (%1 as above) and
    // why no reference was found (%1 the number of round marks seen, %2 the rectangle's size).
    ResolutionFromMarksTip,
    ResolutionFromSquareTip,
    MarksTooFewMessage,
    MarksNoRectangleMessage,
    MarksOnlyThreeMessage,       // %1 the rectangle's size
    MarksTooSteepMessage,        // %1 the rectangle's size
    MarksSizesDifferMessage,     // %1 the rectangle's size
    MarksTooLargeMessage,        // %1 the rectangle's size
    MarksPatternMessage,         // %1 the rectangle's size
    MarksAmbiguousMessage,       // %1 the rectangle's size
    ResolutionOutOfRangeMessage, // %1 the resolution the reference gives
    SquareNotFoundMessage,
    CannotStraightenMessage,
    // Opening a PDF: the page chooser. PdfPageSize: %1 the page, %2 the pages, %3 x %4 its size
    // in the unit %5. PdfPictureSize: %1 x %2 pixels. PdfTooLarge: at %1 dpi %2 x %3 pixels, %4
    // the largest resolution that fits; PdfTooLargeEvenAtLeast: %4 the lowest resolution offered.
    PdfPageTitle,
    PdfPageLabel,
    PdfPageSize,
    PdfResolutionLabel,
    PdfPictureSize,
    PdfTooLarge,
    PdfTooLargeEvenAtLeast,
    // While a page is drawn: %1 the page, %2 the resolution in dpi.
    PdfDrawingProgress,
    // The drawing scale 1:N and the area unit in the window.
    MapScaleCaption,       // the label before the scale field
    MapScaleTip,           // the scale field's tool tip
    MapScaleRejectedTip,   // the tip for text that is no scale; %1 the text
    MapScaleResultsNote,   // beside the result fields at a scale other than 1:1; %1 "1:100"
    AreaUnitCaption,       // the options window's label before the area unit list
    AreaUnitSquaredItem,   // the area unit list's first item
    SetScaleMapScaleLabel, // Set scale: the label before the drawing scale field
    SetScaleMapScaleNote,  // Set scale: how the length and the drawing scale make the resolution
    SetScaleMapScaleWrong, // Set scale: the drawing scale field holds no scale
    // Tools > Straighten from marks / Reference square: the dialog and what it says was found.
    StraightenMarksTitle,
    StraightenSquareTitle,
    StraightenMarksFound,
    StraightenMarksPlaced,
    StraightenSquareFound,
    StraightenClickMarks, // %1 the marks clicked so far
    StraightenClickSquare,
    StraightenNoMarkThere,
    StraightenNoSquareThere,
    StraightenMarksApartLabel,
    StraightenSideLabel,
    StraightenUnitLabel,
    StraightenFindAgain,
    StraightenPickByHand,
    // The polygon tool: a polygon's name in the Results window (%1 its number), the one being
    // placed, its numbers in the status line (%1 the name, %2 the area, %3 the perimeter, each
    // with its unit), the message box's title and why a cut-out was refused.
    PolygonName,
    OpenPolygonName,
    PolygonStatus,
    PolygonTitle,
    CutOutOutsideMessage,
    // Why a closed polygon was refused: its sides cross, a cut-out crosses its polygon's side, a
    // cut-out overlaps another cut-out.
    PolygonCrossesItselfMessage,
    CutOutCrossesSideMessage,
    CutOutOverlapsMessage,
    // A picture of the outlines: its caption line (%1 the file, %2 the resolution in dpi, %3
    // where it came from, %4 the unit, %5 the figures, %6 how they were told from the paper),
    // the figures (%1 their number), the threshold given (%1) or found (%1), or the fill colour
    // measured as it stood; and the Results window's button and file dialog that save one.
    OverlayCaption,
    OverlayFigures,
    OverlayFiguresOne,
    OverlayThreshold,
    OverlayAutomaticThreshold,
    OverlayFillColour,
    ResultsSaveOverlayButton,
    ResultsSaveOverlayTitle,
};

// The text for langCode; nullopt for an unrecognised code, which then shows nothing new: a
// caption keeps its built-in text, a status panel what it had, and a message box is not shown.
std::optional<QString> LocalizedText(ShownText text, const QString& langCode);

// A text that counts: `one` where the language puts `count` in the singular (1; 0 as well in
// French), else `many`; as MessageText for an unrecognised code. The count is not put in.
QString CountedText(ShownText many, ShownText one, long long count, const QString& langCode);

// The text of a message box or question: as LocalizedText, but an unrecognised code gives the
// English text, so a failure is never hidden behind a missing translation.
QString MessageText(ShownText text, const QString& langCode);

// The text a window carries before any language is applied; nullopt for status texts and
// message boxes, which have none.
std::optional<QString> ShownBuiltInText(ShownText text);

// The help window's pages, one for each language, in the languages' order.
enum class HelpPage { English, Russian, Ukrainian, German, French };

// The help page in front when the help window opens: the language's own, English for an
// unrecognised code.
HelpPage FrontHelpPage(const QString& langCode);

} // namespace arealyx
