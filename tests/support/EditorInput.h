// What a user types into the request editor before pressing OK.
#pragma once

class QDialog;
class QString;

// Fills every field of the editor as a user would, choosing the status, and presses OK.
void typeRequestAndConfirm(QDialog& editor, const QString& partNumber, int status = 0);
