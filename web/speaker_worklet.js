// Plays the speaker's samples, made on the game's thread, at the output frames they
// were made for: a sample that came too late is dropped and a gap is silence, so the
// game's notes keep their time whatever happens to the page.
class SpeakerProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    // Batches of {start, samples}, in the order of their frames.
    this.batches = [];
    this.port.onmessage = (event) => {
      const batch = event.data;
      // A batch that starts earlier than those waiting replaces them (the game's
      // feed started afresh).
      while (this.batches.length > 0 && this.batches[this.batches.length - 1].start >= batch.start) {
        this.batches.pop();
      }
      this.batches.push(batch);
    };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    for (let i = 0; i < out.length; ++i) {
      const frame = currentFrame + i;
      let batch = this.batches[0];
      while (batch && batch.start + batch.samples.length <= frame) {
        this.batches.shift();
        batch = this.batches[0];
      }
      out[i] = batch && batch.start <= frame ? batch.samples[frame - batch.start] : 0;
    }
    return true;
  }
}

registerProcessor('veldrox-speaker', SpeakerProcessor);
