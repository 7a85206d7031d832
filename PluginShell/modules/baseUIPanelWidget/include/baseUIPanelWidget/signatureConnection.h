#pragma once

class QObject;

// Connects a signal to a slot, both found by their normalised signatures,
// when both objects have them. For partners whose classes this code cannot
// name (a panel's optional signal, the application's restore signal); false
// when there was nothing to connect.
bool connectBySignature(QObject* sender, const char* signal, QObject* receiver, const char* slot);
