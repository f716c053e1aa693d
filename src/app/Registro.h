#pragma once

// Every subsystem's windows and the main window, as the program registers them at start. The
// every-window test calls this same routine.
void Registra_Programa();
