#pragma once
// Group captions of controls that do not apply are drawn grey: the palette's disabled text colour, so that
// dark themes work too.

class QGroupBox;
class QWidget;

void SetCaptionGrey(QGroupBox* box, bool grey);
void SetCaptionGrey(QWidget* label, bool grey);
