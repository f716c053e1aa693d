#pragma once

class TLookupField;

// Backspace in the lookup's box clears the lookup (its key and its text) instead of one letter.
void limpaLookupComBackspace(TLookupField* lookup);
