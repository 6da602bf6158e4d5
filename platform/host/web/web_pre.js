// Shared by the page's game: the canvas the text is measured on, and the sound's queue.
Module.vtTextContext = function () {
  if (!Module.vtText) {
    var canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(64, 64) : document.createElement("canvas");
    Module.vtText = canvas.getContext("2d", { willReadFrequently: true });
  }
  return Module.vtText;
};

// Web Audio: made on the first tap or key (browsers start sound only after one), each frame's
// mixed samples queued right after the ones before.
Module.vtAudio = {
  context: null,
  output: null,
  next: 0,
  queued: 0,  // sample frames handed to the context so far
  muted: false,
  unlock: function () {
    var Ctx = typeof AudioContext !== "undefined" ? AudioContext : typeof webkitAudioContext !== "undefined" ? webkitAudioContext : null;
    if (!Ctx) return;
    if (!this.context) {
      try { this.context = new Ctx({ sampleRate: 48000 }); } catch (e) { this.context = new Ctx(); }
      // Every buffer plays into this node, the one place the page's sound leaves from.
      this.output = this.context.createGain();
      this.output.connect(this.context.destination);
    }
    if (!this.muted && this.context.state !== "running") this.context.resume();
  },
  setMuted: function (muted) {
    this.muted = muted;
    if (!this.context) return;
    if (muted) this.context.suspend(); else this.context.resume();
    this.next = 0;
  },
  submit: function (pointer, frames, channels) {
    var c = this.context;
    if (!c || c.state !== "running" || frames <= 0) return;
    var buffer = c.createBuffer(channels, frames, 48000);
    var base = pointer >> 2;
    for (var ch = 0; ch < channels; ++ch) {
      var out = buffer.getChannelData(ch);
      for (var i = 0; i < frames; ++i) out[i] = HEAPF32[base + i * channels + ch];
    }
    var now = c.currentTime;
    // A little ahead of the clock so frames meet end to end; too far behind or ahead starts over.
    if (this.next < now + 0.02 || this.next > now + 0.3) this.next = now + 0.06;
    var source = c.createBufferSource();
    source.buffer = buffer;
    source.connect(this.output);
    source.start(this.next);
    this.next += frames / 48000;
    this.queued += frames;
  }
};
