// A refused input: the control fires "beep", and the page sounds a short tone, as the desktop
// windows sound the system's.

let audio = null;

export function beep(element) {
    element.dispatchEvent(new CustomEvent('beep', { bubbles: true }));
}

export function soundBeeps() {
    document.addEventListener('beep', () => {
        audio ??= new AudioContext();
        const tone = audio.createOscillator();
        const volume = audio.createGain();
        volume.gain.value = 0.05;
        tone.frequency.value = 880;
        tone.connect(volume).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.06);
    });
}
