<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>AnalysisPage</name>
    <message>
        <source>Pole pomiaru zdarzeń okna</source>
        <translation>Window event measuring area</translation>
    </message>
    <message>
        <source>Mierzone urządzenie</source>
        <translation>Measured device</translation>
    </message>
    <message>
        <source>Nagrywaj</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Zatrzymaj</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Wyczyść</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Usuwa raporty urządzenia i zdarzenia okna; otwarte nagrania zostają</source>
        <translation>Removes the device&apos;s reports and the window&apos;s events; opened recordings stay</translation>
    </message>
    <message>
        <source>Otwórz nagranie…</source>
        <translation>Open recording…</translation>
    </message>
    <message>
        <source>Porównaj z nagraniem…</source>
        <translation>Compare with recording…</translation>
    </message>
    <message>
        <source>Zapisz nagranie (evemu)…</source>
        <translation>Save recording (evemu)…</translation>
    </message>
    <message>
        <source>Dostęp do urządzeń</source>
        <translation>Access to devices</translation>
    </message>
    <message>
        <source>Szeregowanie wątku odczytu</source>
        <translation>Scheduling of the reading thread</translation>
    </message>
    <message>
        <source>Komunikat</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Statystyki</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Raporty</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>Raporty z ruchem</source>
        <translation>Reports with motion</translation>
    </message>
    <message>
        <source>Czas ruchu</source>
        <translation>Motion time</translation>
    </message>
    <message>
        <source>Interwał: mediana</source>
        <translation>Interval: median</translation>
    </message>
    <message>
        <source>Interwał: średnia</source>
        <translation>Interval: mean</translation>
    </message>
    <message>
        <source>Interwał: 1. percentyl</source>
        <translation>Interval: 1st percentile</translation>
    </message>
    <message>
        <source>Interwał: 99. percentyl</source>
        <translation>Interval: 99th percentile</translation>
    </message>
    <message>
        <source>Najdłuższa przerwa w ruchu</source>
        <translation>Longest gap in motion</translation>
    </message>
    <message>
        <source>Suma zliczeń X</source>
        <translation>Sum of X counts</translation>
    </message>
    <message>
        <source>Suma zliczeń Y</source>
        <translation>Sum of Y counts</translation>
    </message>
    <message>
        <source>Siatka: %1</source>
        <translation>Grid: %1</translation>
    </message>
    <message>
        <source>siatka odpytywania</source>
        <translation>polling grid</translation>
    </message>
    <message>
        <source>Port USB</source>
        <translation>USB port</translation>
    </message>
    <message>
        <source>Odpytywanie przez port USB</source>
        <translation>Polling through the USB port</translation>
    </message>
    <message>
        <source>Opóźnienie: mediana</source>
        <translation>Latency: median</translation>
    </message>
    <message>
        <source>Opóźnienie okna za urządzeniem: mediana</source>
        <translation>Window&apos;s latency behind the device: median</translation>
    </message>
    <message>
        <source>Opóźnienie: 99. percentyl</source>
        <translation>Latency: 99th percentile</translation>
    </message>
    <message>
        <source>Opóźnienie okna za urządzeniem: 99. percentyl</source>
        <translation>Window&apos;s latency behind the device: 99th percentile</translation>
    </message>
    <message>
        <source>Okno: w grupach</source>
        <translation>Window: bunched</translation>
    </message>
    <message>
        <source>Zdarzenia okna mniej niż 100 µs po poprzednim</source>
        <translation>Window events less than 100 µs after the previous one</translation>
    </message>
    <message>
        <source>Okno: najkrótszy odstęp</source>
        <translation>Window: shortest interval</translation>
    </message>
    <message>
        <source>Najkrótszy odstęp zdarzeń okna według licznika procesora</source>
        <translation>Shortest interval between window events by the processor&apos;s counter</translation>
    </message>
    <message>
        <source>brak myszy do odczytu</source>
        <translation>no mouse to read</translation>
    </message>
    <message>
        <source>Wątek odczytu urządzeń: %1</source>
        <translation>Device reading thread: %1</translation>
    </message>
    <message>
        <source>host odpytuje co %1 (%2 Hz)</source>
        <translation>the host polls every %1 (%2 Hz)</translation>
    </message>
    <message>
        <source>urządzenie nie jest podłączone przez USB</source>
        <translation>the device is not connected over USB</translation>
    </message>
    <message>
        <source>; usbhid mousepoll = %1 ms zastępuje ten okres</source>
        <translation>; usbhid mousepoll = %1 ms overrides this period</translation>
    </message>
    <message>
        <source>; usbhid mousepoll: brak</source>
        <translation>; usbhid mousepoll: none</translation>
    </message>
    <message>
        <source>Poruszaj myszą nad tym polem</source>
        <translation>Move the mouse over this area</translation>
    </message>
    <message>
        <source>Naciśnij „Nagrywaj” i poruszaj myszą nad tym polem</source>
        <translation>Press “Record” and move the mouse over this area</translation>
    </message>
    <message>
        <source> µs</source>
        <translation> µs</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source> Hz</source>
        <translation> Hz</translation>
    </message>
    <message>
        <source>siatka %1: %2 Hz; ruch w %3 % szczelin</source>
        <translation>grid %1: %2 Hz; motion in %3 % of the slots</translation>
    </message>
    <message>
        <source>nie widać stałego okresu odpytywania</source>
        <translation>no steady polling period to be seen</translation>
    </message>
    <message>
        <source>%1 % (%2 z %3)</source>
        <translation>%1 % (%2 of %3)</translation>
    </message>
    <message>
        <source>Zapisano raporty urządzenia do %1.</source>
        <translation>Saved the device&apos;s reports to %1.</translation>
    </message>
    <message>
        <source>Otwórz nagranie</source>
        <translation>Open recording</translation>
    </message>
    <message>
        <source>Porównaj z nagraniem</source>
        <translation>Compare with recording</translation>
    </message>
    <message>
        <source>Zapisz nagranie</source>
        <translation>Save recording</translation>
    </message>
    <message>
        <source>Nagrania evemu (*.evemu)</source>
        <translation>evemu recordings (*.evemu)</translation>
    </message>
    <message>
        <source>Pliki CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>nie do zmierzenia: mysz podaje czas innego zegara niż okno</source>
        <translation>cannot be measured: the mouse stamps its reports on another clock than the window&apos;s</translation>
    </message>
    <message>
        <source> (odcinki o różnych okresach: %1)</source>
        <translation> (segments with different periods: %1)</translation>
    </message>
    <message>
        <source>Otwarto nagranie %1 (raportów: %2).</source>
        <translation>Opened the recording %1 (reports: %2).</translation>
    </message>
    <message>
        <source>Utraty danych (SYN_DROPPED)</source>
        <translation>Data losses (SYN_DROPPED)</translation>
    </message>
    <message>
        <source>Czas utraconych danych</source>
        <translation>Time of lost data</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Wczytywanie nagrania</source>
        <translation>Loading the recording</translation>
    </message>
    <message>
        <source>Przerwij</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Przerywa wczytywanie; otwarte nagrania zostają</source>
        <translation>Cancels the loading; the recordings already open stay</translation>
    </message>
    <message>
        <source>Wczytywanie nagrania %1…</source>
        <translation>Loading the recording %1…</translation>
    </message>
    <message>
        <source>Przerwano wczytywanie nagrania %1; nic się nie zmieniło.</source>
        <translation>Loading of the recording %1 cancelled; nothing changed.</translation>
    </message>
    <message>
        <source>Kompozytor podaje czas w pełnych milisekundach: jego interwały i opóźnienie są dokładne tylko do 1 ms, zliczenia w pełni.</source>
        <translation>The compositor gives whole milliseconds: its intervals and latency are exact to 1 ms only, its counts fully.</translation>
    </message>
    <message>
        <source>Źródło „Kompozytor”</source>
        <translation>The “Compositor” source</translation>
    </message>
    <message>
        <source>Od kompozytora: mediana</source>
        <translation>From the compositor: median</translation>
    </message>
    <message>
        <source>Opóźnienie okna za kompozytorem: mediana</source>
        <translation>Window&apos;s latency behind the compositor: median</translation>
    </message>
    <message>
        <source>Od kompozytora: 99. percentyl</source>
        <translation>From the compositor: 99th percentile</translation>
    </message>
    <message>
        <source>Opóźnienie okna za kompozytorem: 99. percentyl</source>
        <translation>Window&apos;s latency behind the compositor: 99th percentile</translation>
    </message>
    <message>
        <source>nie do zmierzenia: kompozytor podaje czas innego zegara niż okno</source>
        <translation>not measurable: the compositor stamps with another clock than the window</translation>
    </message>
    <message>
        <source>Zapisano źródła na żywo do %1.</source>
        <translation>Saved the live sources to %1.</translation>
    </message>
    <message>
        <source>Zapisano wykres do %1.</source>
        <translation>Saved the plot to %1.</translation>
    </message>
    <message>
        <source>Mysz:</source>
        <translation>Mouse:</translation>
    </message>
    <message>
        <source>Eksportuj CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>Częstotliwość w ruchu</source>
        <translation>Rate in motion</translation>
    </message>
    <message>
        <source>Rozrzut interwałów (odchylenie std.)</source>
        <translation>Interval spread (std. deviation)</translation>
    </message>
    <message>
        <source> — odłączone</source>
        <translation> — unplugged</translation>
    </message>
    <message>
        <source>Nagranie %1 ma kilka urządzeń; wybierz, które czytać.</source>
        <translation>The recording %1 holds several devices; choose the one to read.</translation>
    </message>
    <message>
        <source>Wybierz urządzenie</source>
        <translation>Choose a device</translation>
    </message>
    <message>
        <source>Które urządzenie nagrania %1 czytać?</source>
        <translation>Which device of the recording %1 should be read?</translation>
    </message>
    <message>
        <source>Nagrania evemu i libinput record (*.evemu *.events *.txt *.yml *.yaml);;Wszystkie pliki (*)</source>
        <translation>evemu and libinput record recordings (*.evemu *.events *.txt *.yml *.yaml);;All files (*)</translation>
    </message>
    <message>
        <source>Eksportuj CSV (do arkusza; program go nie otwiera ponownie)</source>
        <translation>Export CSV (for a spreadsheet; the program does not open it again)</translation>
    </message>
    <message>
        <source>Cofnięcia czasu (pominięte)</source>
        <translation>Time reversals (left out)</translation>
    </message>
</context>
<context>
    <name>AnalysisPlots</name>
    <message>
        <source>Urządzenie</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Kompozytor</source>
        <translation>Compositor</translation>
    </message>
    <message>
        <source>Okno</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Nagranie</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Porównanie</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Interwały w skali logarytmicznej</source>
        <translation>Intervals on a logarithmic scale</translation>
    </message>
    <message>
        <source>nie podano</source>
        <translation>not given</translation>
    </message>
    <message>
        <source>czas [s]</source>
        <translation>time [s]</translation>
    </message>
    <message>
        <source>Wykres interwałów w czasie</source>
        <translation>Plot of intervals over time</translation>
    </message>
    <message>
        <source>interwał [µs]</source>
        <translation>interval [µs]</translation>
    </message>
    <message>
        <source>Wykres częstotliwości w czasie</source>
        <translation>Plot of the rate over time</translation>
    </message>
    <message>
        <source>częstotliwość [Hz]</source>
        <translation>rate [Hz]</translation>
    </message>
    <message>
        <source>Wykres zliczeń X i Y w czasie</source>
        <translation>Plot of X and Y counts over time</translation>
    </message>
    <message>
        <source>zliczenia (X ciągła, Y kropki)</source>
        <translation>counts (X solid, Y dotted)</translation>
    </message>
    <message>
        <source>Wykres prędkości w czasie</source>
        <translation>Plot of speed over time</translation>
    </message>
    <message>
        <source>prędkość [zliczenia/s]</source>
        <translation>speed [counts/s]</translation>
    </message>
    <message>
        <source>Histogram interwałów</source>
        <translation>Histogram of intervals</translation>
    </message>
    <message>
        <source>raporty</source>
        <translation>reports</translation>
    </message>
    <message>
        <source>prędkość [m/s]</source>
        <translation>speed [m/s]</translation>
    </message>
    <message>
        <source>zliczenia X</source>
        <translation>X counts</translation>
    </message>
    <message>
        <source>zliczenia Y</source>
        <translation>Y counts</translation>
    </message>
    <message>
        <source>Ścieżka zliczeń X i Y</source>
        <translation>Path of the X and Y counts</translation>
    </message>
    <message>
        <source>Przeciągnięcie z klawiszem Shift pokazuje ścieżkę tego odcinka.</source>
        <translation>Dragging with Shift shows the path of that stretch.</translation>
    </message>
    <message>
        <source>Cały przebieg</source>
        <translation>Whole run</translation>
    </message>
    <message>
        <source>Źródło ścieżki zliczeń</source>
        <translation>Source of the counts&apos; path</translation>
    </message>
    <message>
        <source>Odcinek ścieżki</source>
        <translation>Stretch of the path</translation>
    </message>
    <message>
        <source>%1: %2 s – %3 s</source>
        <translation>%1: %2 s – %3 s</translation>
    </message>
    <message>
        <source>%1: cały przebieg</source>
        <translation>%1: whole run</translation>
    </message>
    <message>
        <source>CPI producenta (dla prędkości w m/s):</source>
        <translation>Maker&apos;s CPI (for speeds in m/s):</translation>
    </message>
    <message>
        <source>CPI podane przez producenta</source>
        <translation>CPI given by the maker</translation>
    </message>
</context>
<context>
    <name>ButtonsPage</name>
    <message>
        <source>Mysz, której raporty są mierzone</source>
        <translation>The mouse whose reports are measured</translation>
    </message>
    <message>
        <source>Dostęp do myszy</source>
        <translation>Access to the mouse</translation>
    </message>
    <message>
        <source>Próg drgań styków w milisekundach</source>
        <translation>Chatter threshold in milliseconds</translation>
    </message>
    <message>
        <source>Naciśnięcie, które nastąpi tak szybko po puszczeniu tego samego przycisku, liczy się jako drganie styków, a obrót kółka w przeciwną stronę tak szybko po poprzednim — jako odwrócenie.</source>
        <translation>A press this soon after the same button&apos;s release counts as contact chatter, and a wheel step in the other direction this soon after the previous one as a reversal.</translation>
    </message>
    <message>
        <source>Wyczyść</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Wyczyść pomiary przycisków</source>
        <translation>Clear the button measurements</translation>
    </message>
    <message>
        <source>Mysz:</source>
        <translation>Mouse:</translation>
    </message>
    <message>
        <source>Próg drgań styków:</source>
        <translation>Chatter threshold:</translation>
    </message>
    <message>
        <source>Klikaj tu przyciskami myszy i kręć kółkiem</source>
        <translation>Click the mouse buttons and turn the wheel here</translation>
    </message>
    <message>
        <source>Pole testu przycisków</source>
        <translation>Button test area</translation>
    </message>
    <message>
        <source>Najnowsze zdarzenia przycisków i kółka</source>
        <translation>Newest button and wheel events</translation>
    </message>
    <message>
        <source>czas wciśnięcia</source>
        <translation>time held</translation>
    </message>
    <message>
        <source>≥%1</source>
        <translation>≥%1</translation>
    </message>
    <message>
        <source>Najnowsze zdarzenia (µs od poprzedniego zdarzenia tego przycisku)</source>
        <translation>Newest events (µs since this button&apos;s previous event)</translation>
    </message>
    <message>
        <source>Histogram czasów wciśnięcia [ms]</source>
        <translation>Histogram of times held [ms]</translation>
    </message>
    <message>
        <source>Urządzenie</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Okno</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Urządzenie: raporty myszy (przed pulpitem)</source>
        <translation>Device: the mouse&apos;s reports (before the desktop)</translation>
    </message>
    <message>
        <source>Okno: zdarzenia od pulpitu</source>
        <translation>Window: events from the desktop</translation>
    </message>
    <message>
        <source>Naciśnięcia</source>
        <translation>Presses</translation>
    </message>
    <message>
        <source>Ostatnie wciśnięcie</source>
        <translation>Last press held</translation>
    </message>
    <message>
        <source>Najkrótsze wciśnięcie</source>
        <translation>Shortest press</translation>
    </message>
    <message>
        <source>Najkrótsza przerwa</source>
        <translation>Shortest gap</translation>
    </message>
    <message>
        <source>Ukryte przed oknem</source>
        <translation>Hidden from the window</translation>
    </message>
    <message>
        <source>Lewy</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Prawy</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Środkowy</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>Wstecz (boczny)</source>
        <translation>Back (side)</translation>
    </message>
    <message>
        <source>Dalej (boczny)</source>
        <translation>Forward (side)</translation>
    </message>
    <message>
        <source>Jednostki 1/120 (góra / dół)</source>
        <translation>1/120 units (up / down)</translation>
    </message>
    <message>
        <source>Odwrócenia</source>
        <translation>Reversals</translation>
    </message>
    <message>
        <source>brak myszy</source>
        <translation>no mouse</translation>
    </message>
    <message>
        <source>%1: wciśnięty</source>
        <translation>%1: pressed</translation>
    </message>
    <message>
        <source>%1: puszczony</source>
        <translation>%1: released</translation>
    </message>
    <message>
        <source>Kółko: w górę ×%1</source>
        <translation>Wheel: up ×%1</translation>
    </message>
    <message>
        <source>Kółko: w dół ×%1</source>
        <translation>Wheel: down ×%1</translation>
    </message>
    <message>
        <source>pierwsze</source>
        <translation>first</translation>
    </message>
    <message>
        <source>po %1 µs</source>
        <translation>after %1 µs</translation>
    </message>
    <message>
        <source> (okno go nie dostało)</source>
        <translation> (the window did not get it)</translation>
    </message>
    <message>
        <source> · po utracie zdarzeń</source>
        <translation> · after lost events</translation>
    </message>
    <message>
        <source>Kółko</source>
        <translation>Wheel</translation>
    </message>
    <message>
        <source>W górę</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>kółko w górę</source>
        <translation>wheel up</translation>
    </message>
    <message>
        <source>W dół</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>kółko w dół</source>
        <translation>wheel down</translation>
    </message>
    <message>
        <source>kółko: jednostki wysokiej rozdzielczości, góra / dół</source>
        <translation>wheel: high-resolution units, up / down</translation>
    </message>
    <message>
        <source>kółko: odwrócenia kierunku</source>
        <translation>wheel: reversals of direction</translation>
    </message>
    <message>
        <source>Przycisk %1</source>
        <translation>Button %1</translation>
    </message>
    <message>
        <source>Urządzenie: wciśnięte przyciski: %1</source>
        <translation>Device: buttons held: %1</translation>
    </message>
    <message>
        <source>Okno: wciśnięte przyciski: %1</source>
        <translation>Window: buttons held: %1</translation>
    </message>
    <message>
        <source>żaden</source>
        <translation>none</translation>
    </message>
    <message>
        <source> · drganie styków</source>
        <translation> · chatter</translation>
    </message>
    <message>
        <source> · odwrócenie</source>
        <translation> · reversal</translation>
    </message>
    <message>
        <source>Histogram czasów wciśnięcia; zmierzone wciśnięcia: okno %1, urządzenie %2</source>
        <translation>Histogram of press times; presses measured: window %1, device %2</translation>
    </message>
    <message>
        <source>Drgania styków</source>
        <translation>Chatter</translation>
    </message>
    <message>
        <source>Drgania styków, które mysz zgłosiła, a okno nie dostało: ukrył je filtr drgań styków (debouncing) sterownika lub pulpitu. Liczone tylko wtedy, gdy okno dostało poprzednie naciśnięcie tego przycisku.</source>
        <translation>Chatter the mouse reported that the window did not get: the driver&apos;s or desktop&apos;s debouncing hid it. Counted only when the window got the previous press of this button.</translation>
    </message>
</context>
<context>
    <name>CompositorSource</name>
    <message>
        <source>Źródło „Kompozytor” działa tylko w sesji Wayland.</source>
        <translation>The “Compositor” source works in a Wayland session only.</translation>
    </message>
    <message>
        <source>Kompozytor nie podaje ruchu względnego: %1.</source>
        <translation>The compositor gives no relative motion: %1.</translation>
    </message>
</context>
<context>
    <name>FlawPanel</name>
    <message>
        <source>Kąt pociągnięcia od osi (°)</source>
        <translation>Stroke angle off the axis (°)</translation>
    </message>
    <message>
        <source>Rozkład kątów pociągnięć blisko osi</source>
        <translation>Distribution of stroke angles near an axis</translation>
    </message>
    <message>
        <source>X (zliczenia)</source>
        <translation>X (counts)</translation>
    </message>
    <message>
        <source>Y (zliczenia)</source>
        <translation>Y (counts)</translation>
    </message>
    <message>
        <source>Droga ostatniego wolnego pociągnięcia po przekątnej</source>
        <translation>Path of the last slow diagonal stroke</translation>
    </message>
    <message>
        <source>Czas (s)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <source>Największe zliczenie</source>
        <translation>Largest count</translation>
    </message>
    <message>
        <source>Największe zliczenie jednego raportu w czasie i granica pola raportu</source>
        <translation>Largest count of one report over time, and the report field&apos;s limit</translation>
    </message>
    <message>
        <source>zliczenia/s</source>
        <translation>counts/s</translation>
    </message>
    <message>
        <source>Prędkość w czasie i utraty śledzenia</source>
        <translation>Speed over time, and losses of tracking</translation>
    </message>
    <message>
        <source>Opóźnienie drugiej myszy (ms)</source>
        <translation>Lag of the second mouse (ms)</translation>
    </message>
    <message>
        <source>Korelacja</source>
        <translation>Correlation</translation>
    </message>
    <message>
        <source>Korelacja prędkości obu myszy przy każdym opóźnieniu</source>
        <translation>Correlation of both mice&apos;s speeds at each lag</translation>
    </message>
    <message>
        <source>Przyciąganie do osi</source>
        <translation>Angle snapping</translation>
    </message>
    <message>
        <source>Narysuj co najmniej 10 szybkich, długich pociągnięć prawie poziomo i prawie pionowo, nie pilnując, by szły równo z osią.</source>
        <translation>Draw at least 10 fast, long strokes almost horizontally and almost vertically, without trying to keep them on the axis.</translation>
    </message>
    <message>
        <source>Prowadź mysz wolno po przekątnej: kilka pociągnięć po parę centymetrów.</source>
        <translation>Move the mouse slowly along a diagonal: a few strokes of a couple of centimetres.</translation>
    </message>
    <message>
        <source>Obcinanie</source>
        <translation>Clipping</translation>
    </message>
    <message>
        <source>Wykonaj kilka najszybszych szarpnięć, na jakie stać rękę, najlepiej przy najwyższym CPI myszy.</source>
        <translation>Make a few of the fastest flicks your hand can, best at the mouse&apos;s highest CPI.</translation>
    </message>
    <message>
        <source>Największa prędkość i utrata śledzenia</source>
        <translation>Highest speed and spin-outs</translation>
    </message>
    <message>
        <source>Wykonaj najszybsze pociągnięcia, na jakie cię stać, w różnych kierunkach.</source>
        <translation>Make the fastest strokes you can, in different directions.</translation>
    </message>
    <message>
        <source>Wygładzanie: opóźnienie względem drugiej myszy</source>
        <translation>Smoothing: lag against a second mouse</translation>
    </message>
    <message>
        <source>Sklej taśmą drugą mysz obok tej, wybierz ją niżej i poruszaj obiema naraz przez kilkanaście sekund.</source>
        <translation>Tape a second mouse beside this one, choose it below and move both together for ten seconds or more.</translation>
    </message>
    <message>
        <source>Co zrobić: %1</source>
        <translation>What to do: %1</translation>
    </message>
    <message>
        <source>Początek lub koniec testu: %1</source>
        <translation>Start or end the test: %1</translation>
    </message>
    <message>
        <source>Wynik: %1</source>
        <translation>Verdict: %1</translation>
    </message>
    <message>
        <source>Druga mysz:</source>
        <translation>Second mouse:</translation>
    </message>
    <message>
        <source>Druga mysz, poruszana razem z badaną</source>
        <translation>Second mouse, moved together with the one tested</translation>
    </message>
    <message>
        <source>Dostęp do drugiej myszy</source>
        <translation>Access to the second mouse</translation>
    </message>
    <message>
        <source>brak drugiej myszy</source>
        <translation>no second mouse</translation>
    </message>
    <message>
        <source>Koniec testu</source>
        <translation>End test</translation>
    </message>
    <message>
        <source>Początek testu</source>
        <translation>Start test</translation>
    </message>
    <message>
        <source>Czekam na ruch myszy.</source>
        <translation>Waiting for the mouse to move.</translation>
    </message>
    <message>
        <source>Naciśnij „Początek testu”.</source>
        <translation>Press “Start test”.</translation>
    </message>
    <message>
        <source>dokładnie na osi</source>
        <translation>exactly on the axis</translation>
    </message>
    <message>
        <source>odchylone od osi</source>
        <translation>off the axis</translation>
    </message>
    <message>
        <source>m/s</source>
        <translation>m/s</translation>
    </message>
    <message>
        <source>Największa prędkość: %1. Utrata śledzenia: %2.</source>
        <translation>Highest speed: %1. Spin-outs: %2.</translation>
    </message>
    <message>
        <source> Pierwsza: %1.</source>
        <translation> First: %1.</translation>
    </message>
    <message>
        <source>Wybierz drugą mysz.</source>
        <translation>Choose the second mouse.</translation>
    </message>
    <message>
        <source>Obie myszy muszą znaczyć raporty tym samym zegarem, a ta para nie: jedna z nich ma zegar czasu rzeczywistego. Wybierz inną parę.</source>
        <translation>Both mice must stamp their reports on the same clock, and this pair does not: one of them is on the realtime clock. Choose another pair.</translation>
    </message>
    <message>
        <source>Opóźnienie drugiej myszy: %1.</source>
        <translation>Lag of the second mouse: %1.</translation>
    </message>
    <message>
        <source> Korelacja prędkości: %1.</source>
        <translation> Speed correlation: %1.</translation>
    </message>
    <message>
        <source> Stosunek zliczeń drugiej do pierwszej (względne CPI): %1.</source>
        <translation> Counts of the second over the first (relative CPI): %1.</translation>
    </message>
    <message>
        <source>Drżenie czujnika w ruchu</source>
        <translation>Sensor jitter in motion</translation>
    </message>
    <message>
        <source>Nie można zacząć: nie ma myszy do odczytu (powód obok wyboru myszy).</source>
        <translation>Cannot start: there is no mouse to read (the reason is beside the mouse chooser).</translation>
    </message>
    <message>
        <source>Nie można zacząć: ten test porównuje z drugą myszą, a nie ma drugiej myszy do odczytu.</source>
        <translation>Cannot start: this test compares with a second mouse, and there is no second mouse to read.</translation>
    </message>
    <message>
        <source>Nie zbadano: nie ma myszy do odczytu.</source>
        <translation>Not tested: there is no mouse to read.</translation>
    </message>
    <message>
        <source>Nie zbadano: nie ma drugiej myszy do odczytu.</source>
        <translation>Not tested: there is no second mouse to read.</translation>
    </message>
</context>
<context>
    <name>SensorPage</name>
    <message>
        <source>Mysz, której zliczenia są mierzone</source>
        <translation>The mouse whose counts are measured</translation>
    </message>
    <message>
        <source>Dostęp do myszy</source>
        <translation>Access to the mouse</translation>
    </message>
    <message>
        <source>Długość przejazdu wzdłuż linijki</source>
        <translation>Length of the pass along the ruler</translation>
    </message>
    <message>
        <source>5 cm</source>
        <translation>5 cm</translation>
    </message>
    <message>
        <source>10 cm</source>
        <translation>10 cm</translation>
    </message>
    <message>
        <source>20 cm</source>
        <translation>20 cm</translation>
    </message>
    <message>
        <source>2 cale</source>
        <translation>2 inches</translation>
    </message>
    <message>
        <source>4 cale</source>
        <translation>4 inches</translation>
    </message>
    <message>
        <source>8 cali</source>
        <translation>8 inches</translation>
    </message>
    <message>
        <source>Oś X: mysz przesuwana w bok</source>
        <translation>X axis: the mouse moved sideways</translation>
    </message>
    <message>
        <source>Oś Y: mysz przesuwana do siebie i od siebie</source>
        <translation>Y axis: the mouse moved towards and away from you</translation>
    </message>
    <message>
        <source>nie podano</source>
        <translation>not given</translation>
    </message>
    <message>
        <source>CPI podane przez producenta</source>
        <translation>CPI given by the maker</translation>
    </message>
    <message>
        <source>Początek przejazdu (Spacja)</source>
        <translation>Start of pass (Space)</translation>
    </message>
    <message>
        <source>Początek lub koniec przejazdu</source>
        <translation>Start or end of a pass</translation>
    </message>
    <message>
        <source>Wyczyść</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Wyczyść pomiary czujnika</source>
        <translation>Clear the sensor measurements</translation>
    </message>
    <message>
        <source>Mysz:</source>
        <translation>Mouse:</translation>
    </message>
    <message>
        <source>Przejazd:</source>
        <translation>Pass:</translation>
    </message>
    <message>
        <source>Oś:</source>
        <translation>Axis:</translation>
    </message>
    <message>
        <source>CPI producenta:</source>
        <translation>Maker&apos;s CPI:</translation>
    </message>
    <message>
        <source>Przejazd: Spacja, przesuń mysz wzdłuż linijki, Spacja</source>
        <translation>A pass: Space, move the mouse along the ruler, Space</translation>
    </message>
    <message>
        <source>Pole ruchu wskaźnika</source>
        <translation>Pointer motion area</translation>
    </message>
    <message>
        <source>Bieżący przejazd: zliczenia X</source>
        <translation>Current pass: X counts</translation>
    </message>
    <message>
        <source>Bieżący przejazd: zliczenia Y</source>
        <translation>Current pass: Y counts</translation>
    </message>
    <message>
        <source>Bieżący przejazd:</source>
        <translation>Current pass:</translation>
    </message>
    <message>
        <source>Rozdzielczość czujnika z przejazdów</source>
        <translation>The sensor&apos;s resolution from the passes</translation>
    </message>
    <message>
        <source>Przejazdy</source>
        <translation>Passes</translation>
    </message>
    <message>
        <source>Nr</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Oś</source>
        <translation>Axis</translation>
    </message>
    <message>
        <source>Droga</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Zliczenia X</source>
        <translation>X counts</translation>
    </message>
    <message>
        <source>Zliczenia Y</source>
        <translation>Y counts</translation>
    </message>
    <message>
        <source>CPI</source>
        <translation>CPI</translation>
    </message>
    <message>
        <source>W poprzek</source>
        <translation>Across</translation>
    </message>
    <message>
        <source>Zliczenia w poprzek osi jako część zliczeń wzdłuż niej: krzywy przejazd zaniża CPI</source>
        <translation>Counts across the axis as a share of the counts along it: a crooked pass lowers the CPI</translation>
    </message>
    <message>
        <source>Średnie CPI</source>
        <translation>Mean CPI</translation>
    </message>
    <message>
        <source>Odch. std.</source>
        <translation>Std. dev.</translation>
    </message>
    <message>
        <source>Najmniej–najwięcej</source>
        <translation>Least–most</translation>
    </message>
    <message>
        <source>Względem producenta</source>
        <translation>Against the maker&apos;s</translation>
    </message>
    <message>
        <source>Oś %1</source>
        <translation>Axis %1</translation>
    </message>
    <message>
        <source>Przyspieszenie wskaźnika (zliczenia myszy a piksele na polu)</source>
        <translation>Pointer acceleration (the mouse&apos;s counts against pixels on the area)</translation>
    </message>
    <message>
        <source>Piksele na zliczenie</source>
        <translation>Pixels per count</translation>
    </message>
    <message>
        <source>Zliczenia</source>
        <translation>Counts</translation>
    </message>
    <message>
        <source>Piksele</source>
        <translation>Pixels</translation>
    </message>
    <message>
        <source>Wolno (%1–%2%3)</source>
        <translation>Slow (%1–%2%3)</translation>
    </message>
    <message>
        <source>Średnio (%1–%2%3)</source>
        <translation>Medium (%1–%2%3)</translation>
    </message>
    <message>
        <source>Szybko (od %1%2)</source>
        <translation>Fast (from %1%2)</translation>
    </message>
    <message>
        <source>Ocena przyspieszenia</source>
        <translation>Verdict on acceleration</translation>
    </message>
    <message>
        <source>Co zmienić</source>
        <translation>What to change</translation>
    </message>
    <message>
        <source>Szum w spoczynku</source>
        <translation>Noise at rest</translation>
    </message>
    <message>
        <source>Początek spoczynku</source>
        <translation>Start of rest</translation>
    </message>
    <message>
        <source>Początek lub koniec spoczynku</source>
        <translation>Start or end of rest</translation>
    </message>
    <message>
        <source>Połóż mysz nieruchomo i nie dotykaj jej: każde zliczenie to szum</source>
        <translation>Lay the mouse still and do not touch it: every count is noise</translation>
    </message>
    <message>
        <source>Czas spoczynku</source>
        <translation>Time at rest</translation>
    </message>
    <message>
        <source>Raporty z ruchem w spoczynku</source>
        <translation>Reports with motion at rest</translation>
    </message>
    <message>
        <source>Zliczenia X i Y w spoczynku</source>
        <translation>X and Y counts at rest</translation>
    </message>
    <message>
        <source>Największe zliczenie jednego raportu</source>
        <translation>Largest count of one report</translation>
    </message>
    <message>
        <source>Ocena szumu</source>
        <translation>Verdict on noise</translation>
    </message>
    <message>
        <source>Czas:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>Raporty z ruchem:</source>
        <translation>Reports with motion:</translation>
    </message>
    <message>
        <source>Zliczenia X / Y:</source>
        <translation>X / Y counts:</translation>
    </message>
    <message>
        <source>Największe:</source>
        <translation>Largest:</translation>
    </message>
    <message>
        <source>Wpis do bazy sprzętu udev (hwdb)</source>
        <translation>Entry for udev&apos;s hardware database (hwdb)</translation>
    </message>
    <message>
        <source>Wpis bazy sprzętu</source>
        <translation>Hardware database entry</translation>
    </message>
    <message>
        <source>Kopiuj</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Kopiuj wpis bazy sprzętu do schowka</source>
        <translation>Copy the hardware database entry to the clipboard</translation>
    </message>
    <message>
        <source>Zapisz w /etc/udev/hwdb.d/71-mouse-local.hwdb, potem „sudo systemd-hwdb update” i „sudo udevadm trigger” węzła myszy (README).</source>
        <translation>Save it in /etc/udev/hwdb.d/71-mouse-local.hwdb, then run “sudo systemd-hwdb update” and “sudo udevadm trigger” on the mouse&apos;s node (README).</translation>
    </message>
    <message>
        <source>brak myszy</source>
        <translation>no mouse</translation>
    </message>
    <message>
        <source>Koniec przejazdu (Spacja)</source>
        <translation>End of pass (Space)</translation>
    </message>
    <message>
        <source>Koniec spoczynku</source>
        <translation>End of rest</translation>
    </message>
    <message>
        <source> (za mało ruchu)</source>
        <translation> (too little motion)</translation>
    </message>
    <message>
        <source>&lt;nazwa myszy&gt;</source>
        <translation>&lt;mouse name&gt;</translation>
    </message>
    <message>
        <source>Ustaw profil płaski („flat”) i prędkość 0. GNOME: gsettings set org.gnome.desktop.peripherals.mouse accel-profile &apos;flat&apos; oraz gsettings set org.gnome.desktop.peripherals.mouse speed 0. KDE Plasma: Ustawienia systemowe → Mysz → Profil przyspieszenia: płaski, prędkość 0. Sesja X11: xinput set-prop &quot;%1&quot; &quot;libinput Accel Profile Enabled&quot; 0, 1 oraz xinput set-prop &quot;%1&quot; &quot;libinput Accel Speed&quot; 0.</source>
        <translation>Choose the flat profile and speed 0. GNOME: gsettings set org.gnome.desktop.peripherals.mouse accel-profile &apos;flat&apos; and gsettings set org.gnome.desktop.peripherals.mouse speed 0. KDE Plasma: System Settings → Mouse → Acceleration profile: Flat, speed 0. X11 session: xinput set-prop &quot;%1&quot; &quot;libinput Accel Profile Enabled&quot; 0, 1 and xinput set-prop &quot;%1&quot; &quot;libinput Accel Speed&quot; 0.</translation>
    </message>
    <message>
        <source>Za mało ruchu do oceny: w czasie przejazdów prowadź wskaźnik nad polem po lewej wolno, średnio i szybko.</source>
        <translation>Too little motion to judge: during the passes, move the pointer over the area on the left slowly, moderately and fast.</translation>
    </message>
    <message>
        <source>Profil płaski: jeden piksel na zliczenie przy każdej prędkości. Przyspieszenie wyłączone.</source>
        <translation>Flat profile: one pixel per count at every speed. Acceleration is off.</translation>
    </message>
    <message>
        <source>Profil płaski, ale %1 piksela na zliczenie: prędkość wskaźnika nie jest zerowa, więc zakładka Rozdzielczość pokaże DPI razy %1.</source>
        <translation>Flat profile, but %1 pixels per count: the pointer speed is not zero, so the Resolution tab will show the DPI times %1.</translation>
    </message>
    <message>
        <source>Przyspieszenie włączone: przy szybkim ruchu pulpit daje %1 razy więcej pikseli na zliczenie niż przy wolnym.</source>
        <translation>Acceleration is on: in fast motion the desktop gives %1 times as many pixels per count as in slow motion.</translation>
    </message>
    <message>
        <source>Stosunek pikseli do zliczeń zmienia się z prędkością, ale nie rośnie: wskaźnik mógł opuszczać pole albo pulpit gubi ruch. Powtórz przejazdy nad polem.</source>
        <translation>The ratio of pixels to counts changes with speed but does not grow: the pointer may have left the area, or the desktop loses motion. Repeat the passes over the area.</translation>
    </message>
    <message>
        <source>Połóż mysz nieruchomo, naciśnij „Początek spoczynku” i nie dotykaj jej.</source>
        <translation>Lay the mouse still, press “Start of rest” and do not touch it.</translation>
    </message>
    <message>
        <source>Dotąd bez szumu.</source>
        <translation>No noise so far.</translation>
    </message>
    <message>
        <source>Bez szumu: czujnik w spoczynku milczy.</source>
        <translation>No noise: the sensor is silent at rest.</translation>
    </message>
    <message>
        <source>Szum: czujnik zgłasza ruch, choć mysz leży. Sprawdź podkładkę (połysk, szkło), kurz na soczewce.</source>
        <translation>Noise: the sensor reports motion though the mouse lies still. Check the pad (gloss, glass) and for dust on the lens.</translation>
    </message>
    <message>
        <source>Wybierz mysz.</source>
        <translation>Choose a mouse.</translation>
    </message>
    <message>
        <source>Wpis powstanie po pierwszym przejeździe.</source>
        <translation>The entry appears after the first pass.</translation>
    </message>
    <message>
        <source>Baza sprzętu udev opisuje tylko myszy na USB, Bluetooth i PS/2.</source>
        <translation>udev&apos;s hardware database describes only USB, Bluetooth and PS/2 mice.</translation>
    </message>
    <message>
        <source>Poza średnią</source>
        <translation>Left out</translation>
    </message>
    <message>
        <source>Przejazd z utratą danych albo ukośny (w poprzek ponad 35 % zliczeń wzdłuż osi) zaniża CPI i nie wchodzi do średniej</source>
        <translation>A pass with lost data or a diagonal one (more than 35 % of the counts along the axis across it) reads the CPI low and is left out of the mean</translation>
    </message>
    <message>
        <source>%1 (poza średnią: %2)</source>
        <translation>%1 (left out: %2)</translation>
    </message>
    <message>
        <source>Części zakładki Czujnik</source>
        <translation>Parts of the Sensor tab</translation>
    </message>
    <message>
        <source>Rozdzielczość i przyspieszenie</source>
        <translation>Resolution and acceleration</translation>
    </message>
    <message>
        <source>Wady czujnika</source>
        <translation>Sensor flaws</translation>
    </message>
    <message>
        <source>Nie można zacząć: nie ma myszy do odczytu (powód obok wyboru myszy).</source>
        <translation>Cannot start: there is no mouse to read (the reason is beside the mouse chooser).</translation>
    </message>
</context>
<context>
    <name>SensorVerdicts</name>
    <message>
        <source>%1 zliczeń/s</source>
        <translation>%1 counts/s</translation>
    </message>
    <message>
        <source>jest, poniżej %1° (pociągnięć przy osi: %2, dokładnie na osi: %3)</source>
        <translation>present, below %1° (strokes near an axis: %2, exactly on it: %3)</translation>
    </message>
    <message>
        <source>brak (pociągnięć przy osi: %1, kąty rozłożone gładko)</source>
        <translation>none (strokes near an axis: %1, angles spread smoothly)</translation>
    </message>
    <message>
        <source>nie wiadomo; za mało szybkich pociągnięć blisko osi (jest %1, potrzeba %2)</source>
        <translation>unknown; too few fast strokes near an axis (%1, %2 needed)</translation>
    </message>
    <message>
        <source>nie wiadomo; pociągnięcia prawie nie odchodzą od osi, więc nie widać, czy oś je prostuje</source>
        <translation>unknown; the strokes hardly leave the axis, so it cannot be told whether the axis straightens them</translation>
    </message>
    <message>
        <source>nie wiadomo; brak wolnych pociągnięć po przekątnej</source>
        <translation>unknown; no slow diagonal strokes</translation>
    </message>
    <message>
        <source>%1; odchylenie od wygładzonej drogi %2 zliczenia (same pełne zliczenia dają %3), zawrócenia osi pobocznej: %4 na 100 zliczeń (pociągnięć: %5)</source>
        <translation>%1; deviation from the smoothed path %2 counts (whole counts alone give %3), minor-axis reversals: %4 per 100 counts (strokes: %5)</translation>
    </message>
    <message>
        <source>są</source>
        <translation>present</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>z deskryptora raportu HID</source>
        <translation>from the HID report descriptor</translation>
    </message>
    <message>
        <source>wywnioskowana z ruchu</source>
        <translation>inferred from the motion</translation>
    </message>
    <message>
        <source>jest, raporty stoją na granicy %1 (%2) od %3 s, przy %4</source>
        <translation>present, reports stuck at the limit %1 (%2) from %3 s, at %4</translation>
    </message>
    <message>
        <source>brak; granica pola %1 (%2) nie została osiągnięta</source>
        <translation>none; the field&apos;s limit %1 (%2) was not reached</translation>
    </message>
    <message>
        <source>brak; granica pola nieznana (brak deskryptora raportu HID), a największa wartość nie jest granicą pola 8–16 bitów powtórzoną w kolejnych raportach</source>
        <translation>none; the field&apos;s limit is unknown (no HID report descriptor), and the largest value is not the top of an 8–16 bit field repeated in successive reports</translation>
    </message>
    <message>
        <source>nie wiadomo; za mało ruchu</source>
        <translation>unknown; too little motion</translation>
    </message>
    <message>
        <source>brak; czujnik śledzi czysto do osiągniętej prędkości</source>
        <translation>none; the sensor tracks cleanly up to the speed reached</translation>
    </message>
    <message>
        <source>1 raz</source>
        <translation>once</translation>
    </message>
    <message>
        <source>%1 razy</source>
        <translation>%1 times</translation>
    </message>
    <message>
        <source>%1 s: %2 przy %3</source>
        <translation>%1 s: %2 at %3</translation>
    </message>
    <message>
        <source>odwrócony kierunek</source>
        <translation>direction flipped</translation>
    </message>
    <message>
        <source>zliczenia zanikły</source>
        <translation>counts vanished</translation>
    </message>
    <message>
        <source>nie wiadomo; za mało wspólnego ruchu obu myszek</source>
        <translation>unknown; too little motion of both mice together</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source> ± %1 ms (z %2 sekund ruchu)</source>
        <translation> ± %1 ms (from %2 seconds of motion)</translation>
    </message>
    <message>
        <source> (niepewność nieznana: za mało sekund ruchu, by ją ocenić)</source>
        <translation> (uncertainty unknown: too few seconds of motion to judge it)</translation>
    </message>
    <message>
        <source>nie do ustalenia; prędkości obu myszek są słabo zgodne (korelacja %1, potrzeba co najmniej %2)</source>
        <translation>cannot be determined; the two mice&apos;s speeds agree too weakly (correlation %1, at least %2 needed)</translation>
    </message>
    <message>
        <source>nie do ustalenia; niepewność (± %1 ms) jest co najmniej tak duża jak samo opóźnienie</source>
        <translation>cannot be determined; its uncertainty (± %1 ms) is at least as large as the lag itself</translation>
    </message>
    <message>
        <source>jest, raporty stoją na granicy %1 (%2) od %3 s; prędkości nie widać, bo raporty na granicy nie mają odstępu od poprzednich</source>
        <translation>yes, the reports stand at the limit %1 (%2) from %3 s; the speed cannot be seen, as the reports at the limit have no interval from those before</translation>
    </message>
</context>
<context>
    <name>TfrmTrevalo</name>
    <message>
        <source>Odświeżanie</source>
        <translation>Report rate</translation>
    </message>
    <message>
        <source>Interpolacja</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Rozdzielczość</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Analiza</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Przyciski</source>
        <translation>Buttons</translation>
    </message>
    <message>
        <source>Czujnik</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>O programie</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Pole pomiaru częstotliwości pobierania danych z myszki</source>
        <translation>Area for measuring the mouse&apos;s report rate</translation>
    </message>
    <message>
        <source>Wynik pomiaru:</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>pomiar...</source>
        <translation>wait...</translation>
    </message>
    <message>
        <source>Czyść</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Wynik pomiaru rozdzielczości:</source>
        <translation>Measured resolution:</translation>
    </message>
    <message>
        <source>Punkt początkowy:</source>
        <translation>Start point:</translation>
    </message>
    <message>
        <source>Punkt końcowy:</source>
        <translation>End point:</translation>
    </message>
    <message>
        <source>Zmierzone DPI:</source>
        <translation>Measured DPI:</translation>
    </message>
    <message>
        <source>Długość przesunięcia myszki:</source>
        <translation>Mouse travel:</translation>
    </message>
</context>
<context>
    <name>ValueLabel</name>
    <message>
        <source>brak pomiaru</source>
        <translation>not measured</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>Podziękowania dla </source>
        <translation>Thanks to </translation>
    </message>
    <message>
        <source> oraz </source>
        <translation> and </translation>
    </message>
    <message>
        <source> z forum </source>
        <translation> from </translation>
    </message>
    <message>
        <source>za pomysł na benchmark myszy</source>
        <translation>for the idea of a mouse benchmark</translation>
    </message>
</context>
<context>
    <name>access</name>
    <message>
        <source>Brak prawa odczytu myszki %1 (%2). Reguła udev programu jest zainstalowana (%3), ale jeszcze nie objęła tej myszki; zastosuj ją bez odłączania myszki poleceniem: sudo udevadm trigger --subsystem-match=input --action=change. Dostęp dostaje tylko użytkownik zalogowany przy tym stanowisku.</source>
        <translation>No permission to read the mouse %1 (%2). The program&apos;s udev rule is installed (%3) but has not yet been applied to this mouse; apply it without unplugging the mouse: sudo udevadm trigger --subsystem-match=input --action=change. Only the user logged in at this seat gets access.</translation>
    </message>
    <message>
        <source>Brak prawa odczytu myszki %1 (%2): węzeł należy do root:input. Zainstaluj regułę udev programu (70-kestovan-mouse.rules, dostęp do odczytu i zapisu samych myszy dla użytkownika przy stanowisku): w katalogu źródeł programu wykonaj: make install-rule (pakiet Debiana instaluje ją sam).</source>
        <translation>No permission to read the mouse %1 (%2): the node belongs to root:input. Install the program&apos;s udev rule (70-kestovan-mouse.rules, read and write access to mice only for the user at the seat): in the program&apos;s source folder run: make install-rule (the Debian package installs it itself).</translation>
    </message>
    <message>
        <source>Myszka %1 (%2) jest pominięta: to też klawiatura (udev widzi w niej klawisze), a program nie otwiera klawiatur, bo czytałby, co się pisze. Zmierz ją przez jej drugi interfejs, jeśli go ma, albo nagraj ją poza programem (sudo evemu-record %2 &gt; mysz.evemu, z pakietu evemu-tools) i otwórz nagranie na karcie Analiza.</source>
        <translation>The mouse %1 (%2) is left out: it is also a keyboard (udev sees keys on it), and the program opens no keyboard, as it would read what is typed. Measure it through its other interface, if it has one, or record it outside the program (sudo evemu-record %2 &gt; mouse.evemu, from the package evemu-tools) and open the recording on the Analysis tab.</translation>
    </message>
    <message>
        <source>brak uprawnień</source>
        <translation>not permitted</translation>
    </message>
    <message>
        <source>pominięta: to też klawiatura</source>
        <translation>left out: also a keyboard</translation>
    </message>
    <message>
        <source>odłączona</source>
        <translation>unplugged</translation>
    </message>
    <message>
        <source>Nie znaleziono żadnej myszki: udev nie zgłasza żadnego węzła myszy. Podłącz myszkę; program zauważy ją sam.</source>
        <translation>No mouse found: udev reports no mouse node. Plug a mouse in; the program notices it by itself.</translation>
    </message>
    <message>
        <source>Nie można otworzyć myszki %1 (%2): %3.</source>
        <translation>Cannot open the mouse %1 (%2): %3.</translation>
    </message>
    <message>
        <source>Myszka %1 (%2) zniknęła, zanim dała się otworzyć: odłączono ją.</source>
        <translation>The mouse %1 (%2) went before it could be opened: it was unplugged.</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>--cpi wymaga --travel, np. --travel 10cm</source>
        <translation>--cpi needs --travel, e.g. --travel 10cm</translation>
    </message>
    <message>
        <source>--travel %1: droga musi być dłuższa niż zero</source>
        <translation>--travel %1: the travel must be longer than zero</translation>
    </message>
    <message>
        <source>--travel %1: podaj liczbę i jednostkę cm, mm lub in, np. 10cm, 100mm, 4in</source>
        <translation>--travel %1: give a number and a unit of cm, mm or in, e.g. 10cm, 100mm, 4in</translation>
    </message>
    <message>
        <source>Plik: %1, droga przejazdu: %2</source>
        <translation>File: %1, travel of a pass: %2</translation>
    </message>
    <message>
        <source>%1: w nagraniu nie ma ruchu</source>
        <translation>%1: the recording holds no movement</translation>
    </message>
    <message>
        <source>Rozdzielczość (CPI) każdego przejazdu w nagraniu evemu; przejazdy dzielą przerwy dłuższe niż sekunda.</source>
        <translation>The resolution (CPI) of each pass in an evemu recording; pauses of over a second separate the passes.</translation>
    </message>
    <message>
        <source>Droga jednego przejazdu: 10cm, 100mm lub 4in.</source>
        <translation>The travel of one pass: 10cm, 100mm or 4in.</translation>
    </message>
    <message>
        <source>DROGA</source>
        <translation>LENGTH</translation>
    </message>
    <message>
        <source>--%1 i --%2 nie mogą być użyte razem</source>
        <translation>--%1 and --%2 cannot be used together</translation>
    </message>
    <message>
        <source>brak polecenia; --help wymienia polecenia</source>
        <translation>no command; --help lists the commands</translation>
    </message>
    <message>
        <source>nie znaleziono</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>siatka %1 ms: %2 Hz; %3 % okresów z ruchem</source>
        <translation>grid %1 ms: %2 Hz; %3 % of the periods with motion</translation>
    </message>
    <message>
        <source>Plik</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Raporty</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>Raporty z ruchem</source>
        <translation>Reports with motion</translation>
    </message>
    <message>
        <source>Czas ruchu</source>
        <translation>Motion time</translation>
    </message>
    <message>
        <source>Częstotliwość w ruchu</source>
        <translation>Rate in motion</translation>
    </message>
    <message>
        <source>Najdłuższa przerwa w ruchu</source>
        <translation>Longest gap in motion</translation>
    </message>
    <message>
        <source>Suma zliczeń X</source>
        <translation>Sum of X counts</translation>
    </message>
    <message>
        <source>Suma zliczeń Y</source>
        <translation>Sum of Y counts</translation>
    </message>
    <message>
        <source>nie można otworzyć %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>PLIK</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Statystyki odstępów i siatka odpytywania nagrania evemu.</source>
        <translation>Interval statistics and polling grid of an evemu recording.</translation>
    </message>
    <message>
        <source>Wynik w formacie JSON.</source>
        <translation>Output in JSON.</translation>
    </message>
    <message>
        <source>próg drgań styków dla --analyze, od %1 do %2 ms (domyślnie %3)</source>
        <translation>chatter threshold for --analyze, %1 to %2 ms (default %3)</translation>
    </message>
    <message>
        <source>--chatter-ms przyjmuje liczbę całkowitą od %1 do %2</source>
        <translation>--chatter-ms takes a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>Przycisk lewy</source>
        <translation>Left button</translation>
    </message>
    <message>
        <source>Przycisk prawy</source>
        <translation>Right button</translation>
    </message>
    <message>
        <source>Przycisk środkowy</source>
        <translation>Middle button</translation>
    </message>
    <message>
        <source>Przycisk boczny (wstecz)</source>
        <translation>Side button (back)</translation>
    </message>
    <message>
        <source>Przycisk boczny (dalej)</source>
        <translation>Side button (forward)</translation>
    </message>
    <message>
        <source>Próg drgań styków</source>
        <translation>Chatter threshold</translation>
    </message>
    <message>
        <source>Kółko</source>
        <translation>Wheel</translation>
    </message>
    <message>
        <source>w górę %1, w dół %2, odwrócenia %3</source>
        <translation>up %1, down %2, reversals %3</translation>
    </message>
    <message>
        <source>tak</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nie: %1</source>
        <translation>no: %1</translation>
    </message>
    <message>
        <source>Węzeł</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Szyna:producent:produkt:wersja</source>
        <translation>Bus:vendor:product:version</translation>
    </message>
    <message>
        <source>Odczyt</source>
        <translation>Readable</translation>
    </message>
    <message>
        <source>Wymienia myszki (węzeł, nazwę, identyfikatory) i czy można je odczytać.</source>
        <translation>Lists the mice (node, name, ids) and whether they can be read.</translation>
    </message>
    <message>
        <source>--record wymaga --output PLIK</source>
        <translation>--record needs --output FILE</translation>
    </message>
    <message>
        <source>nie ma węzła %1</source>
        <translation>there is no node %1</translation>
    </message>
    <message>
        <source>%1 nie jest myszką znaną udev; program czyta tylko myszki (--list-devices je wymienia)</source>
        <translation>%1 is not a mouse known to udev; the program reads only mice (--list-devices lists them)</translation>
    </message>
    <message>
        <source>urządzenie %1 zniknęło</source>
        <translation>the device %1 is gone</translation>
    </message>
    <message>
        <source>Nagrywanie %1 (%2) do %3; odczyt: %4%5</source>
        <translation>Recording %1 (%2) to %3; reading: %4%5</translation>
    </message>
    <message>
        <source>; zegar urządzenia nie jest zegarem monotonicznym</source>
        <translation>; the device&apos;s clock is not the monotonic clock</translation>
    </message>
    <message>
        <source>WĘZEŁ</source>
        <translation>NODE</translation>
    </message>
    <message>
        <source>Nagrywa zdarzenia myszki z WĘZŁA do pliku evemu (z --output).</source>
        <translation>Records the mouse&apos;s events from NODE to an evemu file (given by --output).</translation>
    </message>
    <message>
        <source>SEKUNDY</source>
        <translation>SECONDS</translation>
    </message>
    <message>
        <source>Utraty danych (SYN_DROPPED)</source>
        <translation>Data losses (SYN_DROPPED)</translation>
    </message>
    <message>
        <source>Czas utraconych danych</source>
        <translation>Time of lost data</translation>
    </message>
    <message>
        <source>nieznana opcja %1; --help wymienia opcje</source>
        <translation>unknown option %1; --help lists the options</translation>
    </message>
    <message>
        <source>nieznany argument: %1; --help wymienia opcje</source>
        <translation>unknown argument: %1; --help lists the options</translation>
    </message>
    <message>
        <source>Przejazd  Oś  Zliczenia X  Zliczenia Y       CPI  W poprzek  Poza średnią</source>
        <translation>    Pass  Ax     Counts X     Counts Y       CPI    Across  Left out</translation>
    </message>
    <message>
        <source>Oś %1: średnie CPI: %2; przejazdy w średniej: %3; poza średnią: %4</source>
        <translation>Axis %1: mean CPI: %2; passes in the mean: %3; left out: %4</translation>
    </message>
    <message>
        <source>Oś %1: odchylenie standardowe (z próby): %2; najmniej %3, najwięcej %4</source>
        <translation>Axis %1: standard deviation (sample): %2; lowest %3, highest %4</translation>
    </message>
    <message>
        <source>raportów: %1, %2 Hz w ostatniej sekundzie</source>
        <translation>reports: %1, %2 Hz in the last second</translation>
    </message>
    <message>
        <source>--duration wymaga liczby sekund większej od zera i nie większej niż %1 (tydzień)</source>
        <translation>--duration needs a number of seconds above zero and at most %1 (a week)</translation>
    </message>
    <message>
        <source>nie można przejąć sygnałów przerwania (Ctrl-C): %1</source>
        <translation>cannot take over the interrupt signals (Ctrl-C): %1</translation>
    </message>
    <message>
        <source>urządzenie %1 zniknęło; nagranie w %2 jest kompletne do tej chwili (raportów: %3)</source>
        <translation>device %1 went away; the recording in %2 is complete up to that moment (reports: %3)</translation>
    </message>
    <message>
        <source>Zapisano nagranie do %2 (raportów: %1)</source>
        <translation>Recording saved to %2 (reports: %1)</translation>
    </message>
    <message>
        <source>Czas nagrania w sekundach, najwyżej %1 (tydzień); domyślnie do Ctrl-C.</source>
        <translation>Recording time in seconds, at most %1 (a week); by default until Ctrl-C.</translation>
    </message>
    <message>
        <source>A: %1, B: %2</source>
        <translation>A: %1, B: %2</translation>
    </message>
    <message>
        <source>Korelacja prędkości: %1</source>
        <translation>Correlation of the speeds: %1</translation>
    </message>
    <message>
        <source>Stosunek zliczeń B do A (względne CPI): %1</source>
        <translation>Ratio of B&apos;s counts to A&apos;s (relative CPI): %1</translation>
    </message>
    <message>
        <source>--compare wymaga dwóch plików: --compare A B</source>
        <translation>--compare needs two files: --compare A B</translation>
    </message>
    <message>
        <source>%1 i %2 są na różnych zegarach; porównać można tylko nagrania obu myszek zrobione jednocześnie na tym samym komputerze</source>
        <translation>%1 and %2 are on different clocks; only recordings of both mice made at the same time on the same computer can be compared</translation>
    </message>
    <message>
        <source>%1 i %2 nie zachodzą na siebie w czasie; porównać można tylko nagrania obu myszek zrobione jednocześnie</source>
        <translation>%1 and %2 do not overlap in time; only recordings of both mice made at the same time can be compared</translation>
    </message>
    <message>
        <source>PLIK_A</source>
        <translation>FILE_A</translation>
    </message>
    <message>
        <source>Porównuje dwie myszki poruszane razem (--compare PLIK_A PLIK_B, nagrania evemu z tego samego zegara): opóźnienie B względem A w ms z niepewnością i stosunek zliczeń.</source>
        <translation>Compares two mice moved together (--compare FILE_A FILE_B, evemu recordings on the same clock): the lag of B behind A in ms with its uncertainty, and the ratio of their counts.</translation>
    </message>
    <message>
        <source>Plik wyniku: nagranie (--record) lub obraz (--plot); istniejący plik o tej nazwie zostaje zastąpiony, jak w evemu-record.</source>
        <translation>The output file: a recording (--record) or a picture (--plot); an existing file of that name is replaced, as evemu-record does.</translation>
    </message>
    <message>
        <source>Plik: %1, raportów: %2</source>
        <translation>File: %1, reports: %2</translation>
    </message>
    <message>
        <source>Największa prędkość: %1</source>
        <translation>Highest speed: %1</translation>
    </message>
    <message>
        <source>Opóźnienie B względem A: %1</source>
        <translation>Lag of B after A: %1</translation>
    </message>
    <message>
        <source>Przyciąganie do osi: %1</source>
        <translation>Angle snapping: %1</translation>
    </message>
    <message>
        <source>Obcinanie: %1</source>
        <translation>Clipping: %1</translation>
    </message>
    <message>
        <source>Utrata śledzenia: %1</source>
        <translation>Spin-outs: %1</translation>
    </message>
    <message>
        <source>%1 to plik wejściowy; wynik nie może go zastąpić</source>
        <translation>%1 is the input file; the output may not replace it</translation>
    </message>
    <message>
        <source>%1 nie przyjmuje wartości</source>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>po %1 brak wartości %2</source>
        <translation>%1 needs a value: %2</translation>
    </message>
    <message>
        <source>--%1: pusta wartość zamiast %2</source>
        <translation>--%1: an empty value where %2 belongs</translation>
    </message>
    <message>
        <source>--%1 nie dotyczy polecenia --%2</source>
        <translation>--%1 does not belong to the command --%2</translation>
    </message>
    <message>
        <source>Kestovan: pomiar myszki. Bez opcji otwiera okno programu.

Kod wyjścia każdego polecenia: 0, gdy zrobione; 1, gdy się nie udało (jeden wiersz na standardowym wyjściu błędów mówi dlaczego); 2, gdy wywołanie jest błędne (nieznana opcja, brak lub zła wartość, opcja innego polecenia, wynik w miejscu pliku wejściowego).</source>
        <translation>Kestovan: a mouse benchmark. Without options it opens the program&apos;s window.

Every command&apos;s exit code: 0 when done; 1 when it failed (one line on standard error says why); 2 when the command line is wrong (an unknown option, a missing or bad value, an option of another command, an output in place of the input file).</translation>
    </message>
    <message>
        <source>%1; nagranie jest zachowane w całych wierszach do tej chwili</source>
        <translation>%1; the recording is kept, in whole lines, up to this moment</translation>
    </message>
    <message>
        <source>Siatka odpytywania</source>
        <translation>Polling grid</translation>
    </message>
    <message>
        <source>Interwał: mediana</source>
        <translation>Interval: median</translation>
    </message>
    <message>
        <source>Interwał: średnia</source>
        <translation>Interval: mean</translation>
    </message>
    <message>
        <source>Interwał: 1. percentyl</source>
        <translation>Interval: 1st percentile</translation>
    </message>
    <message>
        <source>Interwał: 99. percentyl</source>
        <translation>Interval: 99th percentile</translation>
    </message>
    <message>
        <source>Rozrzut interwałów (odchylenie std.)</source>
        <translation>Interval spread (std. deviation)</translation>
    </message>
    <message>
        <source>naciśnięcia %1, drgania styków %2, najkrótsze wciśnięcie %3, najkrótsza przerwa %4</source>
        <translation>presses %1, chatter %2, shortest press %3, shortest gap %4</translation>
    </message>
    <message>
        <source>%1 nie jest myszką; program czyta tylko myszki (--list-devices je wymienia)</source>
        <translation>%1 is not a mouse; the program reads only mice (--list-devices lists them)</translation>
    </message>
    <message>
        <source>Które urządzenie nagrania libinput record czytać, licząc od 1 (gdy w pliku jest kilka myszek); przy --compare N,M: N z pliku A, M z pliku B.</source>
        <translation>Which device of a libinput record recording to read, counting from 1 (when the file holds several mice); with --compare N,M: N from file A, M from file B.</translation>
    </message>
    <message>
        <source>--device: %1 to nie numer urządzenia od 1</source>
        <translation>--device: %1 is not a device number from 1</translation>
    </message>
    <message>
        <source>Drżenie czujnika w ruchu: %1</source>
        <translation>Sensor jitter in motion: %1</translation>
    </message>
    <message>
        <source>Wady czujnika w nagraniu evemu: przyciąganie do osi, drżenie czujnika w ruchu, obcinanie, największa prędkość i utrata śledzenia; z --cpi N prędkości także w m/s.</source>
        <translation>Sensor flaws in an evemu recording: angle snapping, sensor jitter in motion, clipping, top speed and spin-outs; with --cpi N speeds in m/s too.</translation>
    </message>
    <message>
        <source>– (raporty z ruchem mają ten sam czas; nie ma z czego liczyć częstotliwości)</source>
        <translation>– (the reports with motion share one time; there is nothing to take a rate from)</translation>
    </message>
    <message>
        <source>%1 (raporty o czasie wcześniejszym niż poprzedni; odstępy do nich i od nich pominięte w czasie ruchu, częstotliwości i odstępach)</source>
        <translation>%1 (reports stamped earlier than the one before; the intervals to and from them are left out of the motion time, the rate and the intervals)</translation>
    </message>
    <message>
        <source>Cofnięcia czasu</source>
        <translation>Time reversals</translation>
    </message>
    <message>
        <source>Pominięte raporty z czasem cofniętym: A %1, B %2</source>
        <translation>Reports left out for a time that went back: A %1, B %2</translation>
    </message>
    <message>
        <source>--cpi przy --sensor wymaga rozdzielczości myszki od %1 do %2 CPI, np. --cpi 1600</source>
        <translation>--cpi with --sensor needs the mouse&apos;s resolution from %1 to %2 CPI, e.g. --cpi 1600</translation>
    </message>
</context>
<context>
    <name>file</name>
    <message>
        <source>%1: to nie jest zwykły plik ani potok</source>
        <translation>%1: not a regular file or a pipe</translation>
    </message>
    <message>
        <source>%1: to katalog</source>
        <translation>%1: is a directory</translation>
    </message>
    <message>
        <source>nie ma pliku %1</source>
        <translation>no file %1</translation>
    </message>
    <message>
        <source>nie można zapisać %1: nie ma takiego katalogu</source>
        <translation>cannot write %1: no such directory</translation>
    </message>
    <message>
        <source>%1: część ścieżki nie jest katalogiem</source>
        <translation>%1: a part of the path is not a directory</translation>
    </message>
    <message>
        <source>brak prawa odczytu %1</source>
        <translation>no permission to read %1</translation>
    </message>
    <message>
        <source>brak prawa zapisu %1</source>
        <translation>no permission to write %1</translation>
    </message>
    <message>
        <source>nie można zapisać %1: brak miejsca na dysku</source>
        <translation>cannot write %1: no space left on the device</translation>
    </message>
    <message>
        <source>nie można zapisać %1: przekroczony limit miejsca na dysku</source>
        <translation>cannot write %1: disk quota exceeded</translation>
    </message>
    <message>
        <source>nie można zapisać %1: system plików jest tylko do odczytu</source>
        <translation>cannot write %1: the file system is read-only</translation>
    </message>
    <message>
        <source>nie można zapisać %1: plik byłby za duży</source>
        <translation>cannot write %1: the file would be too large</translation>
    </message>
    <message>
        <source>%1: za długa nazwa pliku</source>
        <translation>%1: file name too long</translation>
    </message>
    <message>
        <source>%1: za dużo dowiązań symbolicznych w ścieżce</source>
        <translation>%1: too many symbolic links in the path</translation>
    </message>
    <message>
        <source>nie można otworzyć %1: za dużo otwartych plików</source>
        <translation>cannot open %1: too many open files</translation>
    </message>
    <message>
        <source>błąd odczytu %1 (błąd wejścia-wyjścia urządzenia)</source>
        <translation>error reading %1 (input/output error of the device)</translation>
    </message>
    <message>
        <source>błąd zapisu %1 (błąd wejścia-wyjścia urządzenia)</source>
        <translation>error writing %1 (input/output error of the device)</translation>
    </message>
    <message>
        <source>nie można odczytać %1</source>
        <translation>cannot read %1</translation>
    </message>
    <message>
        <source>nie można zapisać %1</source>
        <translation>cannot write %1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>brak ekranu, na którym można otworzyć okno (zmienne DISPLAY i WAYLAND_DISPLAY nie są ustawione)</source>
        <translation>no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)</translation>
    </message>
    <message>
        <source>nie można połączyć się z Waylandem (WAYLAND_DISPLAY=%1): okno otwiera się przez X11 (DISPLAY=%2)</source>
        <translation>cannot connect to Wayland (WAYLAND_DISPLAY=%1): the window opens through X11 (DISPLAY=%2)</translation>
    </message>
</context>
<context>
    <name>pass</name>
    <message>
        <source>utrata danych</source>
        <translation>data lost</translation>
    </message>
    <message>
        <source>ukośny</source>
        <translation>diagonal</translation>
    </message>
</context>
<context>
    <name>plot</name>
    <message>
        <source>Raporty</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>Raporty z ruchem</source>
        <translation>Reports with motion</translation>
    </message>
    <message>
        <source>Częstotliwość w ruchu</source>
        <translation>Rate in motion</translation>
    </message>
    <message>
        <source>Interwał: mediana</source>
        <translation>Interval: median</translation>
    </message>
    <message>
        <source>Interwał: średnia</source>
        <translation>Interval: mean</translation>
    </message>
    <message>
        <source>Rozrzut interwałów (odchylenie std.)</source>
        <translation>Interval spread (std. deviation)</translation>
    </message>
    <message>
        <source>Interwał: 1. percentyl</source>
        <translation>Interval: 1st percentile</translation>
    </message>
    <message>
        <source>Interwał: 99. percentyl</source>
        <translation>Interval: 99th percentile</translation>
    </message>
    <message>
        <source>Interwał: najkrótszy</source>
        <translation>Interval: shortest</translation>
    </message>
    <message>
        <source>Interwał: najdłuższy</source>
        <translation>Interval: longest</translation>
    </message>
    <message>
        <source>Utraty danych (SYN_DROPPED)</source>
        <translation>Data losses (SYN_DROPPED)</translation>
    </message>
    <message>
        <source>Zliczenia X, Y</source>
        <translation>Counts X, Y</translation>
    </message>
    <message>
        <source>Statystyki nagrania</source>
        <translation>The recording&apos;s statistics</translation>
    </message>
    <message>
        <source>--plot wymaga --output PLIK.png, PLIK.svg lub PLIK.pdf</source>
        <translation>--plot needs --output FILE.png, FILE.svg or FILE.pdf</translation>
    </message>
    <message>
        <source>--output: nieznany rodzaj pliku %1; znane: .png, .svg, .pdf</source>
        <translation>--output: unknown kind of file %1; known: .png, .svg, .pdf</translation>
    </message>
    <message>
        <source>--what: nieznany wykres %1; znane: intervals, rate, counts, velocity, histogram, path, all</source>
        <translation>--what: unknown plot %1; known: intervals, rate, counts, velocity, histogram, path, all</translation>
    </message>
    <message>
        <source>--size: %1 to nie SZEROKOŚĆxWYSOKOŚĆ w pikselach od 100 do 10000, np. 1200x800</source>
        <translation>--size: %1 is not WIDTHxHEIGHT in pixels from 100 to 10000, e.g. 1200x800</translation>
    </message>
    <message>
        <source>PLIK</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Wykresy karty analizy dla nagrania evemu, zapisane do pliku (z --output): PNG, SVG lub PDF, bez ekranu.</source>
        <translation>The analysis tab&apos;s plots of a recording, saved to a file (with --output): PNG, SVG or PDF, without a display.</translation>
    </message>
    <message>
        <source>Plik wyniku.</source>
        <translation>The output file.</translation>
    </message>
    <message>
        <source>Który wykres: intervals, rate, counts, velocity, histogram, path lub all (domyślnie: wszystkie, jak na karcie, ze statystykami).</source>
        <translation>Which plot: intervals, rate, counts, velocity, histogram, path or all (by default all, as on the tab, with the statistics).</translation>
    </message>
    <message>
        <source>WYKRES</source>
        <translation>PLOT</translation>
    </message>
    <message>
        <source>Rozmiar obrazu w pikselach, np. 1200x800, od 100x100 do 10000x10000. Pamięć rośnie z polem obrazu: przy 1000x1000 około 60 MB, przy największym około 2,8 GB.</source>
        <translation>The picture size in pixels, e.g. 1200x800, from 100x100 to 10000x10000. Memory grows with the picture&apos;s area: about 60 MB at 1000x1000, about 2.8 GB at the largest.</translation>
    </message>
    <message>
        <source>SZERxWYS</source>
        <translation>WxH</translation>
    </message>
</context>
<context>
    <name>recording</name>
    <message>
        <source>%1: uszkodzone nagranie: wiersz %2 nie jest poprawnym zdarzeniem (E:)</source>
        <translation>%1: damaged recording: line %2 is not a valid event (E:)</translation>
    </message>
    <message>
        <source>%1: uszkodzone nagranie: wiersz %2 nie jest poprawnym opisem urządzenia</source>
        <translation>%1: damaged recording: line %2 is not a valid device description</translation>
    </message>
    <message>
        <source>%1: uszkodzone nagranie: wiersz %2 jest za długi</source>
        <translation>%1: damaged recording: line %2 is too long</translation>
    </message>
    <message>
        <source>%1: uszkodzone nagranie libinput record: wiersz %2 nie jest poprawnym YAML</source>
        <translation>%1: damaged libinput record recording: line %2 is not valid YAML</translation>
    </message>
    <message>
        <source>%1: uszkodzone nagranie libinput record: wiersz %2 nie jest zdarzeniem evdev [s, µs, typ, kod, wartość]</source>
        <translation>%1: damaged libinput record recording: line %2 is not an evdev event [s, µs, type, code, value]</translation>
    </message>
    <message>
        <source>%1: uszkodzone nagranie libinput record: wiersz %2 nie jest poprawnym opisem urządzenia</source>
        <translation>%1: damaged libinput record recording: line %2 is not a valid device description</translation>
    </message>
    <message>
        <source>%1: uszkodzone nagranie libinput record: wiersz %2 jest za długi</source>
        <translation>%1: damaged libinput record recording: line %2 is too long</translation>
    </message>
    <message>
        <source>%1: to nie jest nagranie libinput record: do wiersza %2 nie ma listy urządzeń (devices)</source>
        <translation>%1: not a libinput record recording: no list of devices up to line %2</translation>
    </message>
    <message>
        <source>%1: w nagraniu jest kilka myszek; wybierz jedną: --device N</source>
        <translation>%1: the recording holds several mice; choose one: --device N</translation>
    </message>
    <message>
        <source>%1: żadne urządzenie nagrania nie jest myszką; wybierz jedno: --device N</source>
        <translation>%1: no device of the recording is a mouse; choose one: --device N</translation>
    </message>
    <message>
        <source>%1: nagranie nie ma urządzenia o tym numerze; wybierz jedno: --device N</source>
        <translation>%1: the recording has no device of that number; choose one: --device N</translation>
    </message>
    <message>
        <source>%1: to nie jest nagranie evemu ani libinput record</source>
        <translation>%1: neither an evemu nor a libinput record recording</translation>
    </message>
    <message>
        <source>%1: nagranie kończy się wierszem %2 bez końca wiersza (zapis mógł zostać przerwany); wyniki sięgają do tego miejsca</source>
        <translation>%1: the recording ends in line %2 without a line end (writing it may have been cut off); the figures go up to there</translation>
    </message>
</context>
<context>
    <name>scheduling</name>
    <message>
        <source>czas rzeczywisty (SCHED_FIFO, priorytet %1)</source>
        <translation>real time (SCHED_FIFO, priority %1)</translation>
    </message>
    <message>
        <source>czas rzeczywisty przyznany przez RealtimeKit (priorytet %1)</source>
        <translation>real time granted by RealtimeKit (priority %1)</translation>
    </message>
    <message>
        <source>bez czasu rzeczywistego, podwyższony priorytet (nice %1)</source>
        <translation>no real time, raised priority (nice %1)</translation>
    </message>
    <message>
        <source>zwykły priorytet (nice %1); przy obciążonym systemie mogą ginąć raporty</source>
        <translation>normal priority (nice %1); reports may be lost on a busy system</translation>
    </message>
</context>
<context>
    <name>ui::PathPlot</name>
    <message>
        <source>Zapisz wykres</source>
        <translation>Save the plot</translation>
    </message>
    <message>
        <source>Zapisz jako PNG…</source>
        <translation>Save as PNG…</translation>
    </message>
    <message>
        <source>Obrazy PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>Zapisz jako PDF…</source>
        <translation>Save as PDF…</translation>
    </message>
    <message>
        <source>Dokumenty PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Pokaż całość</source>
        <translation>Show all</translation>
    </message>
</context>
<context>
    <name>ui::Plot</name>
    <message>
        <source>Zapisz jako PNG…</source>
        <translation>Save as PNG…</translation>
    </message>
    <message>
        <source>Obrazy PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>Zapisz jako PDF…</source>
        <translation>Save as PDF…</translation>
    </message>
    <message>
        <source>Dokumenty PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Pokaż całość</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Zapisz wykres</source>
        <translation>Save the plot</translation>
    </message>
</context>
</TS>
